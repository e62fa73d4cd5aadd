// A scale of its own for each axis ("%SFA2B1*%"), and what becomes of each shape under it.
#include "exact/shapes/stretch.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>
#include <variant>

#include "exact/shapes/angles.h"
#include "exact/shapes/outlines.h"

namespace plotvex::exact {

namespace {

// A step turns at most a quarter, so that a tiny circle keeps four sides,
// and at least a degree, so that a huge one has no more than 360.
constexpr double kLargestStep = kQuarterTurn;
constexpr double kSmallestStep = 1;

Point apply(Point p, Stretch s) {
  return {p.x * s.x, p.y * s.y};
}

// The stretch, and how far what is drawn may lie from the stretched image.
struct Stretcher {
  Stretch s;
  double maxError = 0;
  // The one factor of what keeps its size in every direction: sqrt(x * y).
  double round = std::sqrt(s.x * s.y);

  Point operator()(Point p) const { return apply(p, s); }

  // Whether a shape reaching this far from its centre may be scaled by
  // `round` about its stretched centre: a point at distance r then lies at
  // most r * (larger factor - round) from where the stretch puts it, so that
  // "%SFA1.0001B0.9999*%" leaves a 1 mm pad round.
  bool keepsRound(double reach) const { return reach * (std::max(s.x, s.y) - round) <= maxError; }

  // How many steps an arc of this radius and sweep needs so that, stretched,
  // no chord lies farther than maxError from its curve. The stretch moves a
  // chord's middle from the curve at most by its larger factor.
  int stepsFor(double radius, double sweepDegrees) const {
    const double reach = radius * std::max(s.x, s.y);
    const double step =
        std::clamp(chordStepDegrees(reach, maxError, kLargestStep), kSmallestStep, kLargestStep);
    const double steps = std::ceil(std::abs(sweepDegrees) / step);
    // A sweep that is not a number (a shape beyond the doubles) takes one step.
    if (!(steps >= 1)) return 1;
    return static_cast<int>(std::min(steps, kFullTurn / kSmallestStep));
  }
};

// The arc from `from` about `centre` by sweepDegrees, stretched, appended to
// the path: kept an arc where it stays near enough to round, else in straight
// steps, the last ending on `to`. True when it took steps.
double radiusOf(Point from, const Segment& arc) {
  return std::hypot(from.x - arc.centre.x, from.y - arc.centre.y);
}

bool appendArc(Path& out, Point from, const Segment& arc, const Stretcher& stretch) {
  const double radius = radiusOf(from, arc);
  if (stretch.keepsRound(radius)) {
    out.segments.push_back(Segment{stretch(arc.to), arc.sweepDegrees, stretch(arc.centre)});
    return false;
  }
  const int steps = stretch.stepsFor(radius, arc.sweepDegrees);
  for (int k = 1; k < steps; ++k) {
    const Point p = script::turned(from, arc.centre, arc.sweepDegrees * k / steps);
    out.segments.push_back(Segment{stretch(p), 0, {}});
  }
  out.segments.push_back(Segment{stretch(arc.to), 0, {}});
  return true;
}

// The path with every point stretched and its arcs as appendArc makes them;
// `stepped` becomes true where an arc took steps.
Path stretchedPath(const Path& path, const Stretcher& stretch, bool& stepped) {
  Path out;
  out.start = stretch(path.start);
  out.segments.reserve(path.segments.size());
  Point last = path.start;
  for (const Segment& segment : path.segments) {
    if (segment.sweepDegrees == 0) {
      out.segments.push_back(Segment{stretch(segment.to), 0, {}});
    } else if (appendArc(out, last, segment, stretch)) {
      stepped = true;
    }
    last = segment.to;
  }
  return out;
}

// A closed path round the full circle, starting on its right.
Path circlePath(Point centre, double radius) {
  const Point start{centre.x + radius, centre.y};
  return Path{start, {Segment{start, kFullTurn, centre}}};
}

bool alongTheAxes(double rotationDegrees) {
  return std::fmod(rotationDegrees, kQuarterTurn) == 0;
}

// A width and a height along the axes, or across them at 90 and 270.
std::pair<double, double> stretchedSides(double width, double height, double rotationDegrees,
                                         Stretch s) {
  if (std::fmod(rotationDegrees, kHalfTurn) == 0) return {width * s.x, height * s.y};
  return {width * s.y, height * s.x};
}

Stretched place(const Disc& d, const Stretcher& stretch) {
  // "%ADD10C,0*%" flashed is a point, which any stretch leaves a point.
  if (d.diameter <= 0 || stretch.keepsRound(d.diameter / 2)) {
    return {Disc{stretch(d.centre), d.diameter * stretch.round}};
  }
  bool stepped = false;
  return {Area{{stretchedPath(circlePath(d.centre, d.diameter / 2), stretch, stepped)}}, true};
}

Stretched place(const Ring& r, const Stretcher& stretch) {
  if (r.innerDiameter <= 0) return place(Disc{r.centre, r.outerDiameter}, stretch);
  const double band = (r.outerDiameter - r.innerDiameter) / 2;
  const bool keepsRound = stretch.keepsRound(r.outerDiameter / 2);
  // A hole as large as the ring leaves no band to stroke.
  if (keepsRound || band <= 0) {
    return {
        Ring{stretch(r.centre), r.outerDiameter * stretch.round, r.innerDiameter * stretch.round},
        !keepsRound};
  }
  bool stepped = false;
  Stroke ring;
  const double middle = (r.outerDiameter + r.innerDiameter) / 4;
  ring.path = stretchedPath(circlePath(r.centre, middle), stretch, stepped);
  ring.pen.width = band * stretch.round;
  return {std::move(ring), true};
}

Stretched place(const Box& b, const Stretcher& stretch) {
  if (alongTheAxes(b.rotationDegrees)) {
    const auto [width, height] = stretchedSides(b.width, b.height, b.rotationDegrees, stretch.s);
    return {Box{stretch(b.centre), width, height, b.rotationDegrees}};
  }
  const script::Outline corners =
      script::rectangleCorners(b.centre, b.width, b.height, b.rotationDegrees);
  Path outline{stretch(corners.front()), {}};
  for (std::size_t k = 1; k <= corners.size(); ++k) {
    outline.segments.push_back(Segment{stretch(corners[k % corners.size()]), 0, {}});
  }
  return {Area{{std::move(outline)}}};
}

// The outline of an obround: its two half circles, joined by its straight
// sides, about its centre and then turned.
Stretched place(const Obround& o, const Stretcher& stretch) {
  const double radius = std::min(o.width, o.height) / 2;
  const double reach = std::max(o.width, o.height) / 2 - radius;
  if (stretch.keepsRound(reach + radius)) {
    return {Obround{stretch(o.centre), o.width * stretch.round, o.height * stretch.round,
                    o.rotationDegrees}};
  }
  // A long axis along y is the x one turned a quarter further.
  const double turn = o.rotationDegrees + (o.height > o.width ? kQuarterTurn : 0);
  auto placed = [&o, turn](Point local) {
    return script::turned({o.centre.x + local.x, o.centre.y + local.y}, o.centre, turn);
  };
  if (radius <= 0) {
    Stroke line;
    line.path.start = stretch(placed({-reach, 0}));
    line.path.segments.push_back(Segment{stretch(placed({reach, 0})), 0, {}});
    return {std::move(line)};
  }
  Path outline;
  outline.start = placed({reach, -radius});
  outline.segments.push_back(Segment{placed({reach, radius}), kHalfTurn, placed({reach, 0})});
  if (reach > 0) outline.segments.push_back(Segment{placed({-reach, radius}), 0, {}});
  outline.segments.push_back(Segment{placed({-reach, -radius}), kHalfTurn, placed({-reach, 0})});
  if (reach > 0) outline.segments.push_back(Segment{outline.start, 0, {}});
  bool stepped = false;
  return {Area{{stretchedPath(outline, stretch, stepped)}}, true};
}

Stretched place(const Area& a, const Stretcher& stretch) {
  Area out;
  out.contours.reserve(a.contours.size());
  bool stepped = false;
  for (const Path& contour : a.contours) {
    out.contours.push_back(stretchedPath(contour, stretch, stepped));
  }
  return {std::move(out), stepped};
}

Stretched place(const Stroke& stroke, const Stretcher& stretch) {
  Stroke out;
  bool stepped = false;
  out.path = stretchedPath(stroke.path, stretch, stepped);
  out.pen = stroke.pen;
  const Pen& pen = stroke.pen;
  if (pen.kind == Pen::Kind::rectangle && alongTheAxes(pen.rotationDegrees)) {
    std::tie(out.pen.width, out.pen.height) =
        stretchedSides(pen.width, pen.height, pen.rotationDegrees, stretch.s);
    return {std::move(out), stepped};
  }
  out.pen.width *= stretch.round;
  out.pen.height *= stretch.round;
  // A round pen reaches half its width from the path, a turned rectangle
  // half its diagonal; a hairline stays a hairline.
  const double reach =
      pen.kind == Pen::Kind::circle ? pen.width / 2 : std::hypot(pen.width, pen.height) / 2;
  return {std::move(out), stepped || !stretch.keepsRound(reach)};
}

}  // namespace

Stretched stretched(const Shape& shape, Stretch stretch, double maxError) {
  const Stretcher stretcher{stretch, maxError};
  return std::visit([&stretcher](const auto& s) { return place(s, stretcher); }, shape);
}

int stretchedSegments(Point from, const Segment& segment, Stretch stretch, double maxError) {
  const Stretcher stretcher{stretch, maxError};
  if (segment.sweepDegrees == 0) return 1;
  const double radius = radiusOf(from, segment);
  return stretcher.keepsRound(radius) ? 1 : stretcher.stepsFor(radius, segment.sweepDegrees);
}

}  // namespace plotvex::exact
