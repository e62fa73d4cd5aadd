// Circular interpolation: the centre and sweep of a G02/G03 arc in single- or multi-quadrant mode.
#include "exact/gerber/arc_interpretation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "exact/shapes/angles.h"
#include "exact/shapes/outlines.h"

namespace plotvex::exact {

namespace {

constexpr double fullTurn = 360.0;
constexpr double quarterTurn = 90.0;
// Ends closer than this (a nanometre) are the same point.
constexpr double samePoint = 1e-6;
// A quarter arc computed from rounded coordinates may come out a hair over 90 degrees.
constexpr double quarterSlack = 1.0;
// A centre fits when both ends are this far from being as far from it
// (a micrometre, or a hundredth of the radius for coordinates of few digits).
constexpr double fitSlack = 1e-3;
constexpr double fitShare = 0.01;

double degreesOf(Point from, Point centre) {
  return std::atan2(from.y - centre.y, from.x - centre.x) * kDegreesPerRadian;
}

double distance(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// The sweep from start to end about centre, in the direction asked: in
// (0, 360) counter-clockwise, in (-360, 0) clockwise; 0 for equal angles.
double sweepAbout(Point start, Point end, Point centre, bool clockwise) {
  double sweep = degreesOf(end, centre) - degreesOf(start, centre);
  if (clockwise) {
    while (sweep > 0) sweep -= fullTurn;
    while (sweep <= -fullTurn) sweep += fullTurn;
  } else {
    while (sweep < 0) sweep += fullTurn;
    while (sweep >= fullTurn) sweep -= fullTurn;
  }
  return sweep;
}

double allowedMismatch(double radius) {
  return fitSlack + fitShare * radius;
}

bool fits(double mismatch, double radius) {
  return mismatch <= allowedMismatch(radius);
}

// "X500Y0D02*G03X350Y150I-250J-50D01*": the end is 0.224 from the centre,
// the start 0.255. Where the ends are this far from a common circle, the
// arc keeps its centre and the start's radius and runs to the end's
// direction, as viewers draw it; the end of the arc is then not the end
// point of the block.
Segment multiQuadrant(Point start, Point end, Point offset, bool clockwise) {
  const Point centre{start.x + offset.x, start.y + offset.y};
  double sweep = sweepAbout(start, end, centre, clockwise);
  if (distance(start, end) < samePoint) sweep = clockwise ? -fullTurn : fullTurn;
  const double radius = distance(start, centre), reach = distance(end, centre);
  // An arc with no offsets has no circle to keep: it stays as it was read.
  if (fits(std::fabs(reach - radius), radius) || radius < samePoint || reach < samePoint) {
    return Segment{end, sweep, centre};
  }
  const Point onCircle{centre.x + (end.x - centre.x) * radius / reach,
                       centre.y + (end.y - centre.y) * radius / reach};
  return Segment{onCircle, sweep, centre};
}

// How far the arc of that sweep between two points stands off their chord.
double bulge(Point start, Point end, double sweepDegrees) {
  return distance(start, end) / 2 * std::tan(std::fabs(sweepDegrees) * std::numbers::pi / 720.0);
}

// "G74G03X0Y1I1J0" from (1,0): of the centres (2,0) and (0,0) only (0,0) is
// as far from (0,1) as from (1,0), and the counter-clockwise quarter about it
// is the arc.
ArcReading singleQuadrant(Point start, Point end, Point offset, bool clockwise, bool stated) {
  if (distance(start, end) < samePoint) return {Segment{end, 0, start}};
  const double i = std::fabs(offset.x);
  const double j = std::fabs(offset.y);
  const std::array<Point, 4> centres{
      Point{start.x + i, start.y + j}, Point{start.x - i, start.y + j},
      Point{start.x + i, start.y - j}, Point{start.x - i, start.y - j}};
  double bestMismatch = std::numeric_limits<double>::infinity();
  Segment best{end, 0, start};
  bool found = false;
  for (const Point& centre : centres) {
    // A centre on an end gives that end no direction: "I0J0" has no circle.
    if (distance(start, centre) < samePoint || distance(end, centre) < samePoint) continue;
    const double sweep = sweepAbout(start, end, centre, clockwise);
    if (std::fabs(sweep) > quarterTurn + quarterSlack) continue;
    const double mismatch = std::fabs(distance(start, centre) - distance(end, centre));
    if (mismatch < bestMismatch) {
      bestMismatch = mismatch;
      best = Segment{end, sweep, centre};
      found = true;
    }
  }
  if (found && fits(bestMismatch, std::hypot(i, j))) return {best};
  // A file that names no mode and whose unsigned offsets fit no quarter:
  // its writer meant them with signs.
  if (!stated) return {multiQuadrant(start, end, offset, clockwise)};
  // G74 says a quarter at most, whatever the offsets.
  if (!found || bulge(start, end, best.sweepDegrees) < samePoint) {
    return {Segment{end, 0, {}}, QuarterFault::straightLine};
  }
  // From (4,3) to (5,3) clockwise with I1.5 J3: about (5.5,0), the best of
  // the four centres, the start is 3.35 away and the end 3.04. The arc keeps
  // the sweep seen from there, -17.1 degrees, and runs from the start to the
  // end point about the centre that this sweep between them has.
  return {Segment{end, best.sweepDegrees, script::arcCentre(start, end, best.sweepDegrees)},
          QuarterFault::nearestCentre};
}

}  // namespace

ArcReading arcSegment(Point start, Point end, Point offset, bool clockwise, QuadrantMode mode) {
  if (mode == QuadrantMode::multi ||
      (mode == QuadrantMode::unset && (offset.x < 0 || offset.y < 0))) {
    return {multiQuadrant(start, end, offset, clockwise)};
  }
  return singleQuadrant(start, end, offset, clockwise, mode == QuadrantMode::single);
}

bool centreFitsEnds(Point start, const Segment& arc) {
  const double fromStart = distance(start, arc.centre);
  const double fromEnd = distance(arc.to, arc.centre);
  return std::fabs(fromStart - fromEnd) <= allowedMismatch(std::max(fromStart, fromEnd));
}

}  // namespace plotvex::exact
