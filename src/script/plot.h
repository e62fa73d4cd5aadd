// Draw, move and flash: the open WIRE command of the script and the layer-20 notes.
#pragma once

#include <cstdint>

namespace plotvex {

struct ConverterState;

// op 1 draw, 2 move, 3 flash at (x, y) in file units.
void plotOperation(ConverterState& state, std::int16_t op, float x, float y);

// The point line of an aperture selection, " (      1.00000       1.00000)":
// the current point as the first vertex of the WIRE that the selection's
// width line opens, so a draw that follows starts there.
void writeSelectionPoint(ConverterState& state);

}  // namespace plotvex
