// Outlines that run over themselves (a cut-in to a hole), split into polygons that do not.
#include "exact/eagle/contour_split.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "exact/shapes/angles.h"
#include "exact/shapes/outlines.h"
#include "exact/shapes/polygon_ops.h"

namespace plotvex::exact::script {

namespace {

// The largest turn of one straight step of a curved edge cut into steps.
constexpr double kFlatteningStep = 5;
// A full turn in such steps.
constexpr int kMostFlatteningSteps = 72;
// A damaged file's region of a million random points meets itself almost
// everywhere: its pieces would be millions, so the cutting gives up past
// these many meetings or pair tests and the outline is drawn as it is.
constexpr std::size_t kMostMeetings = 100'000;
constexpr std::uint64_t kMostPairTests = 50'000'000;

}  // namespace

double outlineArea(const std::vector<Vertex>& loop) {
  double twice = 0;
  for (std::size_t i = 0, n = loop.size(); i < n; ++i) {
    const Point a = toScriptPoint(loop[i].at);
    const Vertex& next = loop[(i + 1) % n];
    const Point b = toScriptPoint(next.at);
    twice += a.x * b.y - b.x * a.y;
    if (next.curve != 0) {
      const double theta = std::abs(next.curve) * kRadiansPerDegree;
      const double chord = std::hypot(b.x - a.x, b.y - a.y);
      const double radius = chord / 2 / std::sin(theta / 2);
      const double segment = radius * radius / 2 * (theta - std::sin(theta));
      twice += 2 * (next.curve > 0 ? segment : -segment);
    }
  }
  return twice / 2;
}

namespace {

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
      const int steps = arcStepCount(v.curve, kFlatteningStep, kMostFlatteningSteps);
      for (int k = 1; k < steps; ++k) {
        const double t = v.curve * k / steps * kRadiansPerDegree;
        const double ct = std::cos(t), st = std::sin(t);
        ring.push_back({toFixed(c.x + (a.x - c.x) * ct - (a.y - c.y) * st),
                        toFixed(c.y + (a.x - c.x) * st + (a.y - c.y) * ct)});
      }
    }
    ring.push_back({v.at.x, v.at.y});
  }
  ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
  while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
  return ring;
}

std::vector<Vertex> asVertices(const GridRing& ring) {
  std::vector<Vertex> corners;
  corners.reserve(ring.size());
  for (const GridPoint& p : ring) corners.push_back({{p.x, p.y}, 0});
  return corners;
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
  EdgeBudget budget{kMostMeetings, kMostPairTests};
  const std::optional<GridArea> filled = filledAreaWithin({flattened(corners, curved)}, budget);
  if (!filled) {
    // Drawn as it is: the editor may refuse it, but no area is lost.
    ++result.notSplit;
    result.pieces.push_back(corners);
    return result;
  }
  if (curved) ++result.approximations;
  for (const GridPolygon& polygon : *filled) {
    if (polygon.holes.empty()) {
      result.pieces.push_back(asVertices(polygon.outer));
      continue;
    }
    for (const GridRing& piece : holeFreePieces(polygon))
      result.pieces.push_back(asVertices(piece));
  }
  return result;
}

}  // namespace plotvex::exact::script
