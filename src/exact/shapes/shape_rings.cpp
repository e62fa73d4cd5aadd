// Every shape as closed outlines on an integer grid.
#include "exact/shapes/shape_rings.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <type_traits>

#include "exact/shapes/angles.h"
#include "exact/shapes/outlines.h"

namespace plotvex::exact {

namespace {

using script::annularPieces;
using script::Outline;
using script::rectangleCorners;
using script::startAngleDegrees;
using script::strokeBody;
using script::sweptRectangle;
using script::sweptRectangleAlongArc;
using script::turned;

// A circle has at least this many corners, however small.
constexpr int kFewestCircleSteps = 8;
// A stroke that turns by less than this at a point needs no round corner
// there: its bodies' outer sides part by far less than the grid's step.
constexpr double kStraightOn = 1e-6;
// An arc is cut into no more steps than this, however large.
constexpr int kMostArcSteps = 4096;

// The largest turn of one straight step along a circle of this radius.
double stepDegrees(double radius, const RingGrid& grid) {
  return chordStepDegrees(radius, grid.chordErrorMm, kQuarterTurn);
}

int stepsFor(double sweepDegrees, double radius, const RingGrid& grid) {
  return arcStepCount(sweepDegrees, stepDegrees(radius, grid), kMostArcSteps);
}

class RingBuilder {
 public:
  RingBuilder(const RingGrid& grid, std::vector<GridRing>& rings)
      : grid_(grid), rings_(rings), ring_(own_) {}
  // Points go on the end of `into`, for walk() only.
  RingBuilder(const RingGrid& grid, std::vector<GridRing>& rings, GridRing& into)
      : grid_(grid), rings_(rings), ring_(into) {}

  void add(Point p) {
    const GridPoint g = onGrid(p, grid_);
    if (ring_.empty() || !(ring_.back() == g)) ring_.push_back(g);
  }

  // The arc from `from` about `centre`, its end point included.
  void arc(Point from, Point centre, double sweepDegrees) {
    const double radius = std::hypot(from.x - centre.x, from.y - centre.y);
    const int steps = stepsFor(sweepDegrees, radius, grid_);
    for (int k = 1; k <= steps; ++k) add(turned(from, centre, sweepDegrees * k / steps));
  }

  void path(const Path& path) {
    walk(path);
    close();
  }

  void walk(const Path& path) {
    add(path.start);
    Point last = path.start;
    for (const Segment& s : path.segments) {
      if (s.sweepDegrees == 0) {
        add(s.to);
      } else {
        arc(last, s.centre, s.sweepDegrees);
        add(s.to);
      }
      last = s.to;
    }
  }

  void outline(const Outline& corners) {
    for (const Point& p : corners) add(p);
    close();
  }

  void circle(Point centre, double radius, bool clockwise = false) {
    if (radius <= 0) return;
    const int steps = std::max(kFewestCircleSteps, stepsFor(kFullTurn, radius, grid_));
    const double turn = clockwise ? -kFullTurn : kFullTurn;
    const Point start{centre.x + radius, centre.y};
    for (int k = 0; k < steps; ++k) add(turned(start, centre, turn * k / steps));
    close(clockwise);
  }

  // The round corner where a stroke turns from `in` to `out` (unit
  // directions) at `at`: the slice of the disc of radius r between the two
  // bodies' outer sides; nothing where it runs straight on.
  void joint(Point at, Point in, Point out, double r) {
    const double turn = in.x * out.y - in.y * out.x;
    const double dot = in.x * out.x + in.y * out.y;
    const double degrees = std::atan2(turn, dot) * kDegreesPerRadian;
    if (std::abs(degrees) < kStraightOn) return;
    // The outer side is on the right of a left turn, and the other way round.
    const double side = degrees > 0 ? -1 : 1;
    const Point from{at.x - side * in.y * r, at.y + side * in.x * r};
    add(at);
    add(from);
    arc(from, at, degrees);
    close();
  }

  // Ends the ring: counter-clockwise, or clockwise for a hole.
  void close(bool clockwise = false) {
    while (ring_.size() > 1 && ring_.back() == ring_.front()) ring_.pop_back();
    if (ring_.size() >= 3) {
      const double area = twiceSignedArea(ring_);
      if (area != 0) {
        if ((area < 0) != clockwise) std::reverse(ring_.begin(), ring_.end());
        rings_.push_back(std::move(ring_));
      }
    }
    ring_.clear();
  }

 private:
  const RingGrid& grid_;
  std::vector<GridRing>& rings_;
  GridRing own_;
  GridRing& ring_;
};

void obround(const Obround& o, RingBuilder& b) {
  const double small = std::min(o.width, o.height);
  if (small <= 0) return;
  const double reach = (std::max(o.width, o.height) - small) / 2;
  const double along = o.rotationDegrees + (o.width >= o.height ? 0 : kHalfTurn / 2);
  const double r = small / 2;
  const Point right = turned({o.centre.x + reach, o.centre.y}, o.centre, along);
  const Point left = turned({o.centre.x - reach, o.centre.y}, o.centre, along);
  const Point rightStart = turned({o.centre.x + reach, o.centre.y - r}, o.centre, along);
  const Point leftStart = turned({o.centre.x - reach, o.centre.y + r}, o.centre, along);
  b.add(rightStart);
  b.arc(rightStart, right, kHalfTurn);
  b.add(leftStart);
  b.arc(leftStart, left, kHalfTurn);
  b.close();
}

// The straight segments of a round stroke, zero lengths left out: where two
// meet, the round corner on the outer side of the turn is a slice of the
// pen's disc between the two bodies, not the whole disc; the ends and the
// joints of arcs get whole discs.
void roundStroke(const Stroke& stroke, RingBuilder& b) {
  const double w = stroke.pen.width;
  if (w <= 0) return;
  const double r = w / 2;
  Point last = stroke.path.start;
  b.circle(last, r);
  // The direction of the straight segment before this point; none after an arc.
  std::optional<Point> before;
  for (const Segment& s : stroke.path.segments) {
    const double dx = s.to.x - last.x, dy = s.to.y - last.y;
    const double length = std::hypot(dx, dy);
    if (s.sweepDegrees == 0 && length == 0) continue;
    if (s.sweepDegrees == 0) {
      const Point along{dx / length, dy / length};
      if (before) {
        b.joint(last, *before, along, r);
      } else if (last.x != stroke.path.start.x || last.y != stroke.path.start.y) {
        b.circle(last, r);
      }
      b.outline(strokeBody(last, s.to, w));
      before = along;
    } else {
      if (before) b.circle(last, r);
      const double radius = std::hypot(last.x - s.centre.x, last.y - s.centre.y);
      for (const Path& piece : annularPieces(s.centre, std::max(0.0, radius - r), radius + r,
                                             startAngleDegrees(last, s), s.sweepDegrees)) {
        b.path(piece);
      }
      before.reset();
    }
    last = s.to;
  }
  b.circle(last, r);
}

void rectangleStroke(const Stroke& stroke, const RingGrid& grid, RingBuilder& b) {
  const Pen& pen = stroke.pen;
  if (pen.width <= 0 || pen.height <= 0) return;
  Point last = stroke.path.start;
  bool moved = false;
  for (const Segment& s : stroke.path.segments) {
    if (s.sweepDegrees == 0) {
      if (s.to.x == last.x && s.to.y == last.y) continue;
      b.outline(sweptRectangle(last, s.to, pen));
    } else {
      for (const Outline& step : sweptRectangleAlongArc(last, s, pen, grid.chordErrorMm)) {
        b.outline(step);
      }
    }
    moved = true;
    last = s.to;
  }
  if (!moved) {
    b.outline(rectangleCorners(stroke.path.start, pen.width, pen.height, pen.rotationDegrees));
  }
}

}  // namespace

GridPoint onGrid(Point mm, const RingGrid& grid) {
  return {std::llround(mm.x * grid.stepsPerMm), std::llround(mm.y * grid.stepsPerMm)};
}

Point offGrid(GridPoint p, const RingGrid& grid) {
  return {static_cast<double>(p.x) / grid.stepsPerMm, static_cast<double>(p.y) / grid.stepsPerMm};
}

void appendRings(const Shape& shape, const RingGrid& grid, std::vector<GridRing>& rings) {
  RingBuilder b(grid, rings);
  std::visit(
      [&](const auto& s) {
        using T = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<T, Disc>) {
          b.circle(s.centre, s.diameter / 2);
        } else if constexpr (std::is_same_v<T, Ring>) {
          if (s.innerDiameter >= s.outerDiameter) return;
          b.circle(s.centre, s.outerDiameter / 2);
          b.circle(s.centre, s.innerDiameter / 2, true);
        } else if constexpr (std::is_same_v<T, Box>) {
          if (s.width > 0 && s.height > 0) {
            b.outline(rectangleCorners(s.centre, s.width, s.height, s.rotationDegrees));
          }
        } else if constexpr (std::is_same_v<T, Obround>) {
          obround(s, b);
        } else if constexpr (std::is_same_v<T, Area>) {
          for (const Path& contour : s.contours) b.path(contour);
        } else if constexpr (std::is_same_v<T, Stroke>) {
          if (s.pen.kind == Pen::Kind::rectangle) {
            rectangleStroke(s, grid, b);
          } else {
            roundStroke(s, b);
          }
        }
      },
      shape);
}

void appendPathPoints(const Path& path, const RingGrid& grid, GridRing& points) {
  std::vector<GridRing> none;
  RingBuilder b(grid, none, points);
  b.walk(path);
}

bool hasCurves(const Shape& shape) {
  if (std::holds_alternative<Box>(shape)) return false;
  if (const Area* area = std::get_if<Area>(&shape)) {
    for (const Path& contour : area->contours) {
      for (const Segment& s : contour.segments) {
        if (s.sweepDegrees != 0) return true;
      }
    }
    return false;
  }
  return true;
}

Path pathOf(const GridRing& ring, const RingGrid& grid) {
  Path path;
  if (ring.empty()) return path;
  path.start = offGrid(ring.front(), grid);
  path.segments.reserve(ring.size());
  for (std::size_t i = 1; i < ring.size(); ++i)
    path.segments.push_back({offGrid(ring[i], grid), 0, {}});
  path.segments.push_back({path.start, 0, {}});
  return path;
}

}  // namespace plotvex::exact
