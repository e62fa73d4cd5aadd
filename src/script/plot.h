// Draw, move and flash: the open WIRE command of the script and the layer-20 notes.
#pragma once

#include <cstdint>

namespace plotvex {

struct ConverterState;

// The operation codes of "D01*", "D02*" and "D03*".
inline constexpr std::int16_t kDrawOperation = 1;
inline constexpr std::int16_t kMoveOperation = 2;
inline constexpr std::int16_t kFlashOperation = 3;

// Draws, moves or flashes at (x, y) in file units; other codes stop the run.
void plotOperation(ConverterState& state, std::int16_t op, float x, float y);

}  // namespace plotvex
