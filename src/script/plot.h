// Draw, move and flash: the open WIRE command of the script and the layer-20 notes.
#pragma once

#include <cstdint>

namespace plotvex {

struct ConverterState;

// op 1 draw, 2 move, 3 flash at (x, y) in file units.
void plotOperation(ConverterState& state, std::int16_t op, float x, float y);

}  // namespace plotvex
