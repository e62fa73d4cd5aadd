// Circular interpolation: ARC and CIRCLE commands for G02 and G03.
#pragma once

namespace plotvex {

struct ConverterState;

void writeClockwiseArc(ConverterState& state);
void writeCounterClockwiseArc(ConverterState& state);

}  // namespace plotvex
