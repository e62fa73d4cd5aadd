// Circular interpolation: the ARC and CIRCLE commands written for G02 and G03.
#pragma once

#include <cstdint>

namespace plotvex {

struct ConverterState;

// The end point and centre offsets of one arc, in file units. The offsets are
// double precision; k is only shown in the comment line.
struct ArcBlock {
  float newX, newY;
  double i, j;
  std::int16_t k;
};

enum class Turn { Clockwise, CounterClockwise };

// Writes the arc from the current point and opens a new WIRE at its end,
// which becomes the current point. Every value is written in script units.
void writeArc(ConverterState& state, const ArcBlock& arc, Turn turn);

}  // namespace plotvex
