// Outlines of what no one command draws: swept rectangles, wide strokes, outlines moved in.
#include "exact/shapes/outlines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "exact/shapes/angles.h"

namespace plotvex::exact::script {

namespace {

constexpr double kLargestPiece = 90;
// At most a degree a step on a full turn: on a 100 mm radius its chord
// lies 0.004 mm inside the arc, a sixth of a pixel at 1000 dpi.
constexpr int kMostSteps = 360;
// The pieces of a ring: a full turn in pieces of kLargestPiece.
constexpr int kMostPieces = 4;
// 1 + cos of the turn at a corner below which the two moved sides meet too
// far away (a turn of about 160 degrees or more).
constexpr double kSharpCorner = 0.06;

double cross(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

Point plus(Point a, Point b) {
  return {a.x + b.x, a.y + b.y};
}

Point minus(Point a, Point b) {
  return {a.x - b.x, a.y - b.y};
}

Point scaled(Point a, double f) {
  return {a.x * f, a.y * f};
}

double length(Point a) {
  return std::hypot(a.x, a.y);
}

Point onCircle(Point centre, double radius, double degrees) {
  const double a = degrees / kDegreesPerRadian;
  return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

}  // namespace

double signedArea(const Outline& outline) {
  double twice = 0;
  for (std::size_t i = 0, n = outline.size(); i < n; ++i) {
    const Point a = outline[i];
    const Point b = outline[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

Point turned(Point p, Point centre, double degrees) {
  const double a = degrees / kDegreesPerRadian;
  // Most pads lie unturned: the cosine of 0 is 1 and its sine the 0 itself.
  const double c = a == 0 ? 1 : std::cos(a), s = a == 0 ? a : std::sin(a);
  const Point d = minus(p, centre);
  return {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
}

Outline rectangleCorners(Point centre, double width, double height, double rotationDegrees) {
  const double w = width / 2, h = height / 2;
  Outline corners{{centre.x - w, centre.y - h},
                  {centre.x + w, centre.y - h},
                  {centre.x + w, centre.y + h},
                  {centre.x - w, centre.y + h}};
  if (rotationDegrees != 0) {
    for (Point& p : corners) p = turned(p, centre, rotationDegrees);
  }
  return corners;
}

Outline convexHull(std::vector<Point> points) {
  std::sort(points.begin(), points.end(),
            [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (points.size() < 3) return points;
  // Andrew's monotone chain: the lower hull left to right, then the upper
  // hull back, each dropping corners that do not turn left.
  Outline hull(2 * points.size());
  std::size_t k = 0;
  for (const Point& p : points) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    const Point& p = points[i - 1];
    while (k >= lower && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  hull.resize(k - 1);
  return hull;
}

Outline sweptRectangle(Point from, Point to, const Pen& pen) {
  std::vector<Point> corners = rectangleCorners(from, pen.width, pen.height, pen.rotationDegrees);
  const Outline atEnd = rectangleCorners(to, pen.width, pen.height, pen.rotationDegrees);
  corners.insert(corners.end(), atEnd.begin(), atEnd.end());
  return convexHull(std::move(corners));
}

Point arcCentre(Point a, Point b, double curve) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double chord = std::hypot(dx, dy);
  const double offset = chord / 2 / std::tan(curve / 2 / kDegreesPerRadian);
  return {(a.x + b.x) / 2 - dy / chord * offset, (a.y + b.y) / 2 + dx / chord * offset};
}

double startAngleDegrees(Point from, const Segment& arc) {
  return std::atan2(from.y - arc.centre.y, from.x - arc.centre.x) * kDegreesPerRadian;
}

int sweptRectangleSteps(Point from, const Segment& arc, double maxError) {
  const double radius = length(minus(from, arc.centre));
  const double stepDegrees = chordStepDegrees(radius, maxError, kLargestPiece);
  return arcStepCount(arc.sweepDegrees, stepDegrees, kMostSteps);
}

std::vector<Outline> sweptRectangleAlongArc(Point from, const Segment& arc, const Pen& pen,
                                            double maxError) {
  const int steps = sweptRectangleSteps(from, arc, maxError);
  std::vector<Outline> pieces;
  pieces.reserve(static_cast<std::size_t>(steps));
  Point previous = from;
  for (int k = 1; k <= steps; ++k) {
    const Point next = k == steps ? arc.to : turned(from, arc.centre, arc.sweepDegrees * k / steps);
    pieces.push_back(sweptRectangle(previous, next, pen));
    previous = next;
  }
  return pieces;
}

Outline strokeBody(Point from, Point to, double width) {
  const Point d = minus(to, from);
  const double l = length(d);
  if (l == 0) return {};
  const Point n = scaled({-d.y / l, d.x / l}, width / 2);
  return {plus(from, scaled(n, -1)), plus(to, scaled(n, -1)), plus(to, n), plus(from, n)};
}

std::vector<Path> annularPieces(Point centre, double innerRadius, double outerRadius,
                                double startDegrees, double sweepDegrees) {
  const int count = arcStepCount(sweepDegrees, kLargestPiece, kMostPieces);
  const double piece = sweepDegrees / count;
  std::vector<Path> pieces;
  for (int k = 0; k < count; ++k) {
    const double a0 = startDegrees + piece * k;
    const double a1 = a0 + piece;
    Path path;
    path.start = onCircle(centre, outerRadius, a0);
    path.segments.push_back({onCircle(centre, outerRadius, a1), piece, centre});
    if (innerRadius > 0) {
      path.segments.push_back({onCircle(centre, innerRadius, a1), 0, {}});
      path.segments.push_back({onCircle(centre, innerRadius, a0), -piece, centre});
    } else {
      path.segments.push_back({centre, 0, {}});
    }
    path.segments.push_back({path.start, 0, {}});
    pieces.push_back(std::move(path));
  }
  return pieces;
}

Point movedCorner(Point corner, Point before, Point after, double distance) {
  const double meet = 1 + before.x * after.x + before.y * after.y;
  const Point sum = plus(before, after);
  if (meet > kSharpCorner) return plus(corner, scaled(sum, distance / meet));
  if (length(sum) > 1e-12) return plus(corner, scaled(sum, distance / length(sum)));
  return corner;
}

Outline insetOutline(const Outline& outline, double distance) {
  const std::size_t n = outline.size();
  if (n < 3 || distance == 0) return outline;
  const double inward = signedArea(outline) >= 0 ? 1 : -1;
  // The inward unit normal of the side from corner i to corner i + 1.
  std::vector<Point> normals(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Point d = minus(outline[(i + 1) % n], outline[i]);
    const double l = length(d);
    normals[i] = l == 0 ? Point{} : Point{-d.y / l * inward, d.x / l * inward};
  }
  Outline moved(n);
  for (std::size_t i = 0; i < n; ++i) {
    moved[i] = movedCorner(outline[i], normals[(i + n - 1) % n], normals[i], distance);
  }
  return moved;
}

}  // namespace plotvex::exact::script
