// Areas on an integer grid, and the few operations exact mode needs on them:
// the fill of outlines, union, difference, and pieces without holes. This is
// the one place that knows the polygon engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace plotvex::exact {

// A point on the script's grid: whole steps of 0.00001 script units.
struct GridPoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
  bool operator==(const GridPoint&) const = default;
};

// A closed outline; the last corner joins the first, which is not repeated.
using GridRing = std::vector<GridPoint>;

struct GridBox {
  GridPoint low;
  GridPoint high;
};

// One area: an outline running counter-clockwise, and holes inside it running
// clockwise, none crossing another or itself.
struct GridPolygon {
  GridRing outer;
  std::vector<GridRing> holes;
};

// Areas that do not overlap.
using GridArea = std::vector<GridPolygon>;

// The area the rings fill under the non-zero rule: every point that the rings
// wind round a number of times other than zero. The rings may run either way
// round, cross themselves and each other.
GridArea filledArea(const std::vector<GridRing>& rings);
// The work that finding where a hostile file's rings meet may take: the
// meetings of two edges found, and the pairs of edges looked at. Each
// operation takes what it used from it, so one budget can bound many.
struct EdgeBudget {
  std::uint64_t meetings;
  std::uint64_t pairs;
};
// The same, for rings from a file that may be hostile: none when finding
// where they meet would take more than is left of the budget.
std::optional<GridArea> filledAreaWithin(const std::vector<GridRing>& rings, EdgeBudget& budget);

GridArea united(const GridArea& a, const GridArea& b);
// What of `a` lies outside `b`.
GridArea subtracted(const GridArea& a, const GridArea& b);

// What is left of an area once the non-zero fill of `cutters` is taken out
// of it, worked out in one pass, and whether the cutters took any of it.
struct AreaLess {
  GridArea kept;
  bool cut = false;
};
// The area is the non-zero fill of `rings`.
AreaLess filledLess(const std::vector<GridRing>& rings, const std::vector<GridRing>& cutters);
AreaLess areaLess(const GridArea& area, const std::vector<GridRing>& cutters);
// The same as filledLess, for rings from a file that may be hostile: none
// when finding where the rings meet would take more than is left of the budget.
std::optional<AreaLess> filledLessWithin(const std::vector<GridRing>& rings,
                                         const std::vector<GridRing>& cutters, EdgeBudget& budget);

GridBox boxOf(const GridRing& ring);
GridBox boxOf(const GridArea& area);
bool boxesMeet(const GridBox& a, const GridBox& b);

// The polygon cut into pieces that have no holes and whose outlines neither
// cross nor touch themselves, together covering the polygon; each piece runs
// counter-clockwise.
std::vector<GridRing> holeFreePieces(const GridPolygon& polygon);

// True when no two edges of the ring meet other than neighbours at their
// shared corner: no crossing, no corner on another edge, no corner twice,
// no edge folding back over the one before it.
bool isSimpleRing(const GridRing& ring);

// Twice the signed area, positive counter-clockwise.
double twiceSignedArea(const GridRing& ring);

}  // namespace plotvex::exact
