// Where a closed outline meets itself: the test for a simple outline, and the cut at every meeting.
#pragma once

#include <optional>
#include <vector>

#include "exact/eagle/script_numbers.h"

namespace plotvex::exact::script {

// A closed outline of points on the script's grid; the last edge runs back
// to the first point.
using GridRing = std::vector<FixedPoint>;

// True when no two edges meet other than neighbours at their shared end:
// no crossing, no corner on another edge, no corner twice, no edge folding
// back over the one before it.
bool isSimpleRing(const GridRing& ring);

// The same outline with a corner at every point where two of its edges
// meet: a crossing, rounded to the grid, or a corner lying on another edge.
// Cut at its repeated corners afterwards, it falls into loops that touch
// but never cross.
// None where the outline meets itself too often to be cut (a damaged
// file's region of random points): the caller then leaves it as drawn.
std::optional<GridRing> nodedRing(const GridRing& ring);

}  // namespace plotvex::exact::script
