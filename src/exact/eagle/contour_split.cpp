// Outlines that run over themselves (a cut-in to a hole), split into polygons that do not.
#include "exact/eagle/contour_split.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_map>

#include "exact/eagle/outline_noding.h"
#include "exact/shapes/outlines.h"

namespace plotvex::exact::script {

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using BMulti = bg::model::multi_polygon<BPolygon>;
using BBox = bg::model::box<BPoint>;

constexpr double kDegrees = 180 / std::numbers::pi;
// The largest turn of one straight step of a curved edge cut into steps.
constexpr double kFlatteningStep = 5;
// Loops of less area than this (square script units) are the two sides of a
// cut-in laid on each other.
constexpr double kNoArea = 1e-6;
// A crossing rounded to the grid may meet another edge again; each pass
// cuts the loops that still meet themselves.
constexpr int kNodingPasses = 4;
// Each cut halves the holes left on either side: this depth is reached by
// no outline of fewer than a billion holes.
constexpr int kDeepestCut = 64;

struct PointHash {
  std::size_t operator()(const FixedPoint& p) const {
    return std::hash<Fixed>()(p.x) ^ (std::hash<Fixed>()(p.y) * 0x9e3779b97f4a7c15ULL);
  }
};

}  // namespace

double outlineArea(const std::vector<Vertex>& loop) {
  double twice = 0;
  for (std::size_t i = 0, n = loop.size(); i < n; ++i) {
    const Point a = toScriptPoint(loop[i].at);
    const Vertex& next = loop[(i + 1) % n];
    const Point b = toScriptPoint(next.at);
    twice += a.x * b.y - b.x * a.y;
    if (next.curve != 0) {
      const double theta = std::abs(next.curve) / kDegrees;
      const double chord = std::hypot(b.x - a.x, b.y - a.y);
      const double radius = chord / 2 / std::sin(theta / 2);
      const double segment = radius * radius / 2 * (theta - std::sin(theta));
      twice += 2 * (next.curve > 0 ? segment : -segment);
    }
  }
  return twice / 2;
}

namespace {

double ringArea(const GridRing& ring) {
  double twice = 0;
  for (std::size_t i = 0, n = ring.size(); i < n; ++i) {
    const Point a = toScriptPoint(ring[i]), b = toScriptPoint(ring[(i + 1) % n]);
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

// Cuts the outline at its first repeated corner, again and again: the part
// between the two visits is one loop, the rest another.
std::vector<GridRing> loopsOf(const GridRing& corners) {
  std::vector<GridRing> open{corners}, done;
  std::unordered_map<FixedPoint, std::size_t, PointHash> seen;
  while (!open.empty()) {
    GridRing loop = std::move(open.back());
    open.pop_back();
    seen.clear();
    bool cut = false;
    for (std::size_t j = 0; j < loop.size() && !cut; ++j) {
      auto [it, fresh] = seen.emplace(loop[j], j);
      if (fresh) continue;
      const std::size_t i = it->second;
      GridRing between(loop.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                       loop.begin() + static_cast<std::ptrdiff_t>(j) + 1);
      GridRing rest(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      rest.insert(rest.end(), loop.begin() + static_cast<std::ptrdiff_t>(j) + 1, loop.end());
      open.push_back(std::move(between));
      open.push_back(std::move(rest));
      cut = true;
    }
    if (!cut && std::abs(ringArea(loop)) > kNoArea) done.push_back(std::move(loop));
  }
  return done;
}

// The outline cut at every point where it meets itself into loops that do
// not; a crossing rounded to the grid can leave a loop meeting itself
// again, which is cut once more.
// None when an outline meets itself too often to be cut.
std::optional<std::vector<GridRing>> simpleLoops(const GridRing& ring) {
  std::vector<GridRing> open{ring}, done;
  for (int pass = 0; pass < kNodingPasses && !open.empty(); ++pass) {
    std::vector<GridRing> again;
    for (const GridRing& r : open) {
      std::optional<GridRing> noded = nodedRing(r);
      if (!noded) return std::nullopt;
      for (GridRing& loop : loopsOf(*noded)) {
        (isSimpleRing(loop) ? done : again).push_back(std::move(loop));
      }
    }
    open = std::move(again);
  }
  done.insert(done.end(), open.begin(), open.end());
  return done;
}

// The outline on the grid, its curved edges in straight steps.
GridRing flattened(const std::vector<Vertex>& loop, bool& curved) {
  GridRing ring;
  ring.reserve(loop.size());
  for (std::size_t i = 0, n = loop.size(); i < n; ++i) {
    const Vertex& v = loop[i];
    if (v.curve != 0) {
      curved = true;
      const Point a = toScriptPoint(loop[(i + n - 1) % n].at), b = toScriptPoint(v.at);
      const Point c = arcCentre(a, b, v.curve);
      const int steps =
          std::max(1, static_cast<int>(std::ceil(std::abs(v.curve) / kFlatteningStep)));
      for (int k = 1; k < steps; ++k) {
        const double t = v.curve * k / steps / kDegrees;
        const double ct = std::cos(t), st = std::sin(t);
        ring.push_back({toFixed(c.x + (a.x - c.x) * ct - (a.y - c.y) * st),
                        toFixed(c.y + (a.x - c.x) * st + (a.y - c.y) * ct)});
      }
    }
    ring.push_back(v.at);
  }
  ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
  while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
  return ring;
}

BPolygon asPolygon(const GridRing& ring) {
  BPolygon polygon;
  for (const FixedPoint& p : ring) {
    const Point q = toScriptPoint(p);
    polygon.outer().push_back({q.x, q.y});
  }
  bg::correct(polygon);
  return polygon;
}

std::vector<Vertex> asVertices(const GridRing& ring) {
  std::vector<Vertex> corners;
  corners.reserve(ring.size());
  for (const FixedPoint& p : ring) corners.push_back({p, 0});
  return corners;
}

std::vector<Vertex> asCorners(const BPolygon::ring_type& ring) {
  std::vector<Vertex> corners;
  for (const BPoint& p : ring) corners.push_back({{toFixed(p.x()), toFixed(p.y())}, 0});
  auto kept = std::unique(corners.begin(), corners.end(),
                          [](const Vertex& a, const Vertex& b) { return a.at == b.at; });
  corners.erase(kept, corners.end());
  while (corners.size() > 1 && corners.back().at == corners.front().at) corners.pop_back();
  return corners;
}

// A piece with holes is cut by an upright line through the middle hole
// (counted from the left), and each half again until none has a hole: each
// cut opens that hole and leaves each side about half of the others.
void cutThroughHoles(const BPolygon& piece, int depth, SplitResult& result) {
  if (piece.inners().empty()) {
    std::vector<Vertex> corners = asCorners(piece.outer());
    if (corners.size() >= 3) result.pieces.push_back(std::move(corners));
    return;
  }
  if (depth >= kDeepestCut) {
    ++result.notSplit;
    return;
  }
  std::vector<double> middles;
  for (const auto& inner : piece.inners()) {
    BBox hole;
    bg::envelope(inner, hole);
    middles.push_back((hole.min_corner().x() + hole.max_corner().x()) / 2);
  }
  const auto median = middles.begin() + static_cast<std::ptrdiff_t>(middles.size() / 2);
  std::nth_element(middles.begin(), median, middles.end());
  // On the grid, so that the corners of the cut are where the script puts them.
  const double middle = std::round(*median * kFixedSteps) / kFixedSteps;
  BBox whole;
  bg::envelope(piece, whole);
  const double below = whole.min_corner().y() - 1, above = whole.max_corner().y() + 1;
  for (const BBox& side : {BBox({whole.min_corner().x() - 1, below}, {middle, above}),
                           BBox({middle, below}, {whole.max_corner().x() + 1, above})}) {
    BMulti parts;
    bg::intersection(piece, side, parts);
    for (const BPolygon& part : parts) cutThroughHoles(part, depth + 1, result);
  }
}

}  // namespace

bool hasRepeatedCorner(const std::vector<Vertex>& corners) {
  std::vector<FixedPoint> points;
  points.reserve(corners.size());
  for (const Vertex& v : corners) points.push_back(v.at);
  std::sort(points.begin(), points.end(),
            [](FixedPoint a, FixedPoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  return std::adjacent_find(points.begin(), points.end()) != points.end();
}

bool isSimpleOutline(const std::vector<Vertex>& corners) {
  bool curved = false;
  return isSimpleRing(flattened(corners, curved));
}

SplitResult splitContour(const std::vector<Vertex>& corners) {
  SplitResult result;
  bool curved = false;
  const std::optional<std::vector<GridRing>> cut = simpleLoops(flattened(corners, curved));
  if (!cut) {
    // Drawn as it is: the editor may refuse it, but no area is lost.
    ++result.notSplit;
    result.pieces.push_back(corners);
    return result;
  }
  const std::vector<GridRing>& loops = *cut;
  if (curved) ++result.approximations;
  const std::size_t n = loops.size();
  std::vector<double> areas(n);
  std::vector<BPolygon> polygons(n);
  std::vector<BBox> boxes(n);
  std::vector<std::size_t> order(n);
  for (std::size_t k = 0; k < n; ++k) {
    areas[k] = ringArea(loops[k]);
    polygons[k] = asPolygon(loops[k]);
    bg::envelope(polygons[k], boxes[k]);
    order[k] = k;
  }
  std::sort(order.begin(), order.end(),
            [&](std::size_t p, std::size_t q) { return std::abs(areas[p]) > std::abs(areas[q]); });
  // Loops touch but never cross: each lies inside the smallest larger loop
  // that covers it, or inside none. The fill is where the loops around a
  // point wind a number of times other than zero.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::size_t> parent(n, kNone);
  std::vector<int> winding(n, 0);
  std::vector<std::vector<std::size_t>> children(n);
  bool nested = false;
  for (std::size_t at = 0; at < n; ++at) {
    const std::size_t k = order[at];
    for (std::size_t back = at; back-- > 0;) {
      const std::size_t j = order[back];
      if (!bg::covered_by(boxes[k], boxes[j]) || !bg::covered_by(polygons[k], polygons[j]))
        continue;
      parent[k] = j;
      children[j].push_back(k);
      nested = true;
      break;
    }
    winding[k] = (areas[k] > 0 ? 1 : -1) + (parent[k] == kNone ? 0 : winding[parent[k]]);
  }
  if (!nested) {
    for (const GridRing& loop : loops) result.pieces.push_back(asVertices(loop));
    return result;
  }
  BMulti filled;
  for (std::size_t k = 0; k < n; ++k) {
    if (winding[k] == 0) continue;
    BMulti face{polygons[k]};
    if (!children[k].empty()) {
      BMulti inside;
      for (std::size_t c : children[k]) {
        BMulti joined;
        bg::union_(inside, polygons[c], joined);
        inside = std::move(joined);
      }
      BMulti left;
      bg::difference(polygons[k], inside, left);
      face = std::move(left);
    }
    BMulti joined;
    bg::union_(filled, face, joined);
    filled = std::move(joined);
  }
  for (const BPolygon& piece : filled) cutThroughHoles(piece, 0, result);
  return result;
}

}  // namespace plotvex::exact::script
