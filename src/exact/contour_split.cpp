// Outlines that run over themselves (a cut-in to a hole), split into polygons that do not.
#include "exact/contour_split.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "exact/shape_outlines.h"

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

// Cuts the outline at its first repeated corner, again and again: the part
// between the two visits is one loop, the rest another.
std::vector<std::vector<Vertex>> loopsOf(const std::vector<Vertex>& corners) {
  std::vector<std::vector<Vertex>> open{corners}, done;
  std::unordered_map<FixedPoint, std::size_t, PointHash> seen;
  while (!open.empty()) {
    std::vector<Vertex> loop = std::move(open.back());
    open.pop_back();
    seen.clear();
    bool cut = false;
    for (std::size_t j = 0; j < loop.size() && !cut; ++j) {
      auto [it, fresh] = seen.emplace(loop[j].at, j);
      if (fresh) continue;
      const std::size_t i = it->second;
      std::vector<Vertex> between(loop.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                  loop.begin() + static_cast<std::ptrdiff_t>(j) + 1);
      std::vector<Vertex> rest(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      rest.insert(rest.end(), loop.begin() + static_cast<std::ptrdiff_t>(j) + 1, loop.end());
      open.push_back(std::move(between));
      open.push_back(std::move(rest));
      cut = true;
    }
    if (!cut && std::abs(outlineArea(loop)) > kNoArea) done.push_back(std::move(loop));
  }
  return done;
}

// Straight steps along the curved edges; counts the loop as approximated.
BPolygon asPolygon(const std::vector<Vertex>& loop, std::uint64_t& approximations) {
  BPolygon polygon;
  auto& ring = polygon.outer();
  bool curved = false;
  for (std::size_t i = 0, n = loop.size(); i < n; ++i) {
    const Vertex& v = loop[i];
    const Point b = toScriptPoint(v.at);
    if (v.curve != 0) {
      curved = true;
      const Point a = toScriptPoint(loop[(i + n - 1) % n].at);
      const Point c = arcCentre(a, b, v.curve);
      const int steps =
          std::max(1, static_cast<int>(std::ceil(std::abs(v.curve) / kFlatteningStep)));
      for (int k = 1; k < steps; ++k) {
        const double t = v.curve * k / steps / kDegrees;
        const double ct = std::cos(t), st = std::sin(t);
        ring.push_back(
            {c.x + (a.x - c.x) * ct - (a.y - c.y) * st, c.y + (a.x - c.x) * st + (a.y - c.y) * ct});
      }
    }
    ring.push_back({b.x, b.y});
  }
  if (curved) ++approximations;
  bg::correct(polygon);
  return polygon;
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
  const double middle = *median;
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

SplitResult splitContour(const std::vector<Vertex>& corners) {
  SplitResult result;
  std::vector<std::vector<Vertex>> loops = loopsOf(corners);
  if (loops.empty()) return result;
  std::vector<double> areas;
  std::size_t largest = 0;
  for (std::size_t k = 0; k < loops.size(); ++k) {
    areas.push_back(outlineArea(loops[k]));
    if (std::abs(areas[k]) > std::abs(areas[largest])) largest = k;
  }
  const bool counterClockwise = areas[largest] > 0;
  std::vector<std::size_t> fills, holes;
  for (std::size_t k = 0; k < loops.size(); ++k) {
    ((areas[k] > 0) == counterClockwise ? fills : holes).push_back(k);
  }
  if (holes.empty()) {
    for (std::size_t k : fills) result.pieces.push_back(std::move(loops[k]));
    return result;
  }
  BMulti filled, cut;
  for (std::size_t k : fills) {
    BMulti joined;
    bg::union_(filled, asPolygon(loops[k], result.approximations), joined);
    filled = std::move(joined);
  }
  for (std::size_t k : holes) {
    BMulti left;
    bg::difference(filled, asPolygon(loops[k], result.approximations), left);
    filled = std::move(left);
  }
  for (const BPolygon& piece : filled) cutThroughHoles(piece, 0, result);
  return result;
}

}  // namespace plotvex::exact::script
