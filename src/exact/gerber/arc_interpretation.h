// Circular interpolation: the centre and sweep of a G02/G03 arc in single- or multi-quadrant mode.
#pragma once

#include <cstdint>

#include "exact/shapes/objects.h"

namespace plotvex::exact {

// G74 single quadrant, G75 multi quadrant; unset until the file says.
enum class QuadrantMode : std::uint8_t { unset, single, multi };

// What a G74 arc whose numbers no quarter circle fits was drawn as.
enum class QuarterFault : std::uint8_t {
  none,
  // No centre of the offsets is as far from the end as from the start: the
  // arc keeps the sweep of the one that comes nearest and runs to the end point.
  nearestCentre,
  // No centre of the offsets turns from the start to the end within a quarter
  // in the arc's direction, or the offsets are 0: a straight line to the end point.
  straightLine,
};

struct ArcReading {
  Segment segment;
  QuarterFault fault = QuarterFault::none;
};

// The arc from start to end with the offsets of I and J, clockwise for G02.
// Multi-quadrant: the centre is start + (I, J), and equal ends are a full
// circle; where the end is clearly off the circle about the centre through
// the start, the arc ends on that circle in the end's direction (the
// segment's `to`), not at the end. Single-quadrant: I and J are distances
// without sign, and the arc is the one of at most 90 degrees whose centre is
// equally far from both ends; equal ends are no arc; where no centre fits,
// the fault says what was drawn instead, always to the end point and never
// more than a quarter. A file that names neither mode is read as
// single-quadrant unless an offset carries a minus sign, and as
// multi-quadrant where no quarter fits its ends.
ArcReading arcSegment(Point start, Point end, Point offset, bool clockwise, QuadrantMode mode);

// Whether the arc's ends lie equally far from its centre, within the
// rounding of the coordinates: "G75G03X8Y0.5" from (7,1.25) with I and J
// left out has its centre on its start, and no circle passes that way.
bool centreFitsEnds(Point start, const Segment& arc);

}  // namespace plotvex::exact
