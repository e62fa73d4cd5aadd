// Placing a shape: mirroring, rotation, scaling and moving, in that order.
#include "exact/transform.h"

#include <cmath>
#include <numbers>

namespace plotvex::exact {

namespace {

constexpr double kFullTurn = 360;
constexpr double kQuarterTurn = 90;
constexpr double kHalfTurn = 180;

// One mirror turns counter-clockwise into clockwise; two are a half turn and keep it.
bool reversesTurning(const Transform& t) {
  return t.mirrorX != t.mirrorY;
}

// A rectangle's angle under a mirror: its long axis at 30 degrees lies at
// 150 (the same as -30) after x becomes -x, and at 30 again after both.
double placedRotation(double degrees, const Transform& t) {
  return normalisedDegrees((reversesTurning(t) ? -degrees : degrees) + t.rotationDegrees);
}

double scaledSize(double size, const Transform& t) {
  return size * std::abs(t.scale);
}

Path transformedPath(const Path& path, const Transform& t) {
  Path out;
  out.start = transformed(path.start, t);
  out.segments.reserve(path.segments.size());
  for (const Segment& s : path.segments) {
    Segment placed;
    placed.to = transformed(s.to, t);
    placed.sweepDegrees = reversesTurning(t) ? -s.sweepDegrees : s.sweepDegrees;
    if (s.sweepDegrees != 0) placed.centre = transformed(s.centre, t);
    out.segments.push_back(placed);
  }
  return out;
}

Shape place(const Disc& d, const Transform& t) {
  return Disc{transformed(d.centre, t), scaledSize(d.diameter, t)};
}

Shape place(const Ring& r, const Transform& t) {
  return Ring{transformed(r.centre, t), scaledSize(r.outerDiameter, t),
              scaledSize(r.innerDiameter, t)};
}

Shape place(const Box& b, const Transform& t) {
  return Box{transformed(b.centre, t), scaledSize(b.width, t), scaledSize(b.height, t),
             placedRotation(b.rotationDegrees, t)};
}

Shape place(const Obround& o, const Transform& t) {
  return Obround{transformed(o.centre, t), scaledSize(o.width, t), scaledSize(o.height, t),
                 placedRotation(o.rotationDegrees, t)};
}

Shape place(const Area& a, const Transform& t) {
  Area out;
  out.contours.reserve(a.contours.size());
  for (const Path& contour : a.contours) out.contours.push_back(transformedPath(contour, t));
  return out;
}

Shape place(const Stroke& s, const Transform& t) {
  Stroke out;
  out.path = transformedPath(s.path, t);
  out.pen = s.pen;
  out.pen.width = scaledSize(s.pen.width, t);
  out.pen.height = scaledSize(s.pen.height, t);
  out.pen.rotationDegrees = placedRotation(s.pen.rotationDegrees, t);
  return out;
}

bool finite(Point p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

bool finite(const Path& path) {
  if (!finite(path.start)) return false;
  for (const Segment& s : path.segments) {
    if (!finite(s.to) || !finite(s.centre) || !std::isfinite(s.sweepDegrees)) return false;
  }
  return true;
}

}  // namespace

bool isFinite(const Shape& shape) {
  if (const auto* d = std::get_if<Disc>(&shape)) {
    return finite(d->centre) && std::isfinite(d->diameter);
  }
  if (const auto* r = std::get_if<Ring>(&shape)) {
    return finite(r->centre) && std::isfinite(r->outerDiameter) && std::isfinite(r->innerDiameter);
  }
  if (const auto* b = std::get_if<Box>(&shape)) {
    return finite(b->centre) && std::isfinite(b->width) && std::isfinite(b->height);
  }
  if (const auto* o = std::get_if<Obround>(&shape)) {
    return finite(o->centre) && std::isfinite(o->width) && std::isfinite(o->height);
  }
  if (const auto* a = std::get_if<Area>(&shape)) {
    for (const Path& contour : a->contours) {
      if (!finite(contour)) return false;
    }
    return true;
  }
  const Stroke& s = std::get<Stroke>(shape);
  return finite(s.path) && std::isfinite(s.pen.width) && std::isfinite(s.pen.height);
}

double normalisedDegrees(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  double d = std::fmod(degrees, kFullTurn);
  if (d < 0) d += kFullTurn;
  // -1e-15 comes back as 360 - 1e-15, which rounds to 360.
  if (d >= kFullTurn) d = 0;
  return d;
}

Point rotated(Point p, double degrees) {
  const double turn = normalisedDegrees(degrees);
  const double quarters = turn / kQuarterTurn;
  if (quarters == std::floor(quarters)) {
    switch (static_cast<int>(quarters)) {
      case 0:
        return p;
      case 1:
        return {-p.y, p.x};
      case 2:
        return {-p.x, -p.y};
      default:
        return {p.y, -p.x};
    }
  }
  const double radians = turn * std::numbers::pi / kHalfTurn;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

Point transformed(Point p, const Transform& t) {
  if (t.mirrorX) p.x = -p.x;
  if (t.mirrorY) p.y = -p.y;
  p = rotated(p, t.rotationDegrees);
  return {p.x * t.scale + t.offset.x, p.y * t.scale + t.offset.y};
}

Shape transformed(const Shape& shape, const Transform& t) {
  return std::visit([&t](const auto& s) { return place(s, t); }, shape);
}

// second(first(p)) = s2 R2 M2 (s1 R1 M1 p + o1) + o2. A single mirror turns a
// rotation the other way when it is moved past it (M R(a) = R(-a) M), so
// R2 M2 R1 M1 = R(a2 +- a1) M2 M1, and the offset is o1 placed by `second`.
Transform combined(const Transform& first, const Transform& second) {
  Transform t;
  t.mirrorX = first.mirrorX != second.mirrorX;
  t.mirrorY = first.mirrorY != second.mirrorY;
  const double firstTurn = reversesTurning(second) ? -first.rotationDegrees : first.rotationDegrees;
  t.rotationDegrees = normalisedDegrees(second.rotationDegrees + firstTurn);
  t.scale = first.scale * second.scale;
  t.offset = transformed(first.offset, second);
  return t;
}

}  // namespace plotvex::exact
