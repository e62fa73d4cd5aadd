// The .WHL file listing every defined aperture.
#pragma once

namespace plotvex {

struct ConverterState;

void writeApertureTableFile(ConverterState& state);

}  // namespace plotvex
