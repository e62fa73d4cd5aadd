// The extent of the image, for %IJ: the box round every object drawn, and where justification moves
// it.
#include "exact/shapes/extent.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <variant>

#include "exact/shapes/angles.h"

namespace plotvex::exact {

namespace {

// Steps along an arc when its points are taken into the box: the box may
// miss the arc's outermost point by at most 1 - cos(1 degree) of its radius.
constexpr double kArcStepDegrees = 1;
// A full turn in such steps.
constexpr int kMostArcSteps = 360;

void include(Extent& e, Point p, double reachX, double reachY) {
  e.left = std::min(e.left, p.x - reachX);
  e.right = std::max(e.right, p.x + reachX);
  e.bottom = std::min(e.bottom, p.y - reachY);
  e.top = std::max(e.top, p.y + reachY);
}

// The half sizes of a rectangle turned by degrees about its centre.
Point halfReach(double width, double height, double degrees) {
  const double turn = degrees * kRadiansPerDegree;
  const double c = std::abs(std::cos(turn)), s = std::abs(std::sin(turn));
  return {(width * c + height * s) / 2, (width * s + height * c) / 2};
}

void includePath(Extent& e, const Path& path, Point reach) {
  include(e, path.start, reach.x, reach.y);
  Point last = path.start;
  for (const Segment& s : path.segments) {
    if (s.sweepDegrees != 0) {
      const int steps = arcStepCount(s.sweepDegrees, kArcStepDegrees, kMostArcSteps);
      const double dx = last.x - s.centre.x, dy = last.y - s.centre.y;
      for (int k = 1; k < steps; ++k) {
        const double t = s.sweepDegrees * k / steps * kRadiansPerDegree;
        const Point p{s.centre.x + dx * std::cos(t) - dy * std::sin(t),
                      s.centre.y + dx * std::sin(t) + dy * std::cos(t)};
        include(e, p, reach.x, reach.y);
      }
    }
    include(e, s.to, reach.x, reach.y);
    last = s.to;
  }
}

double shiftOnAxis(double low, double high, Justification::Edge edge, double offset) {
  if (edge == Justification::Edge::centre) return -(low + high) / 2;
  return offset - low;
}

}  // namespace

void extend(Extent& e, const Shape& shape) {
  std::visit(
      [&e](const auto& s) {
        using T = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<T, Disc>) {
          include(e, s.centre, s.diameter / 2, s.diameter / 2);
        } else if constexpr (std::is_same_v<T, Ring>) {
          include(e, s.centre, s.outerDiameter / 2, s.outerDiameter / 2);
        } else if constexpr (std::is_same_v<T, Box> || std::is_same_v<T, Obround>) {
          const Point r = halfReach(s.width, s.height, s.rotationDegrees);
          include(e, s.centre, r.x, r.y);
        } else if constexpr (std::is_same_v<T, Area>) {
          for (const Path& contour : s.contours) includePath(e, contour, {});
        } else if constexpr (std::is_same_v<T, Stroke>) {
          const Point r = s.pen.kind == Pen::Kind::circle
                              ? Point{s.pen.width / 2, s.pen.width / 2}
                              : halfReach(s.pen.width, s.pen.height, s.pen.rotationDegrees);
          includePath(e, s.path, r);
        }
      },
      shape);
}

Point justifiedShift(const Extent& e, const Justification& j) {
  if (e.empty()) return {};
  return {shiftOnAxis(e.left, e.right, j.x, j.offset.x),
          shiftOnAxis(e.bottom, e.top, j.y, j.offset.y)};
}

}  // namespace plotvex::exact
