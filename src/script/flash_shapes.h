// The pad a flash leaves: filled circle, filled rectangle, obround outline, or a macro.
#pragma once

namespace plotvex {

struct ConverterState;

void flashAperture(ConverterState& state, float x, float y);

}  // namespace plotvex
