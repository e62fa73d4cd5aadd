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

// The point line of an aperture selection, " (      1.00000       1.00000)":
// the current point as the first vertex of the WIRE that the selection's
// width line opens, so a draw that follows starts there.
void writeSelectionPoint(ConverterState& state);

}  // namespace plotvex
