// The unit setups: GRID and editor settings written when the file's unit becomes known.
#pragma once

namespace plotvex {

struct ConverterState;

void setInchUnits(ConverterState& state);
void setMillimetreUnits(ConverterState& state);

}  // namespace plotvex
