// Placing a shape: mirroring, rotation, scaling and moving, in that order.
#include "exact/shapes/transform.h"

#include <cmath>
#include <numbers>

#include "exact/shapes/angles.h"

namespace plotvex::exact {

namespace {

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

// A rotation as its cosine and sine, exact for quarter turns: (1, 0) turned
// by 90 is (0, 1), not (6e-17, 1).
struct Turn {
  double cosine = 1;
  double sine = 0;
};

Turn turnOf(double degrees) {
  // Most shapes are placed unturned: a flash moves its aperture only.
  if (degrees == 0) return {};
  const double turn = normalisedDegrees(degrees);
  const double quarters = turn / kQuarterTurn;
  if (quarters == std::floor(quarters)) {
    constexpr Turn kQuarters[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    return kQuarters[static_cast<int>(quarters)];
  }
  const double radians = turn * std::numbers::pi / kHalfTurn;
  return {std::cos(radians), std::sin(radians)};
}

// Adding 0 turns the -0 of "-0 * 1" into 0, which a script shows as "0".
Point turnedBy(Point p, Turn t) {
  return {p.x * t.cosine - p.y * t.sine + 0.0, p.x * t.sine + p.y * t.cosine + 0.0};
}

// One transform with its rotation worked out once for all the points of a shape.
class Placer {
 public:
  explicit Placer(const Transform& t) : t_(t), turn_(turnOf(t.rotationDegrees)) {}

  Point operator()(Point p) const {
    if (t_.mirrorX) p.x = -p.x;
    if (t_.mirrorY) p.y = -p.y;
    p = turnedBy(p, turn_);
    return {p.x * t_.scale + t_.offset.x, p.y * t_.scale + t_.offset.y};
  }

 private:
  const Transform& t_;
  Turn turn_;
};

Path transformedPath(const Path& path, const Transform& t, const Placer& point) {
  Path out;
  out.start = point(path.start);
  out.segments.reserve(path.segments.size());
  for (const Segment& s : path.segments) {
    Segment placed;
    placed.to = point(s.to);
    // A line's sweep stays 0, not -0.
    placed.sweepDegrees =
        reversesTurning(t) && s.sweepDegrees != 0 ? -s.sweepDegrees : s.sweepDegrees;
    if (s.sweepDegrees != 0) placed.centre = point(s.centre);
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
  const Placer point(t);
  Area out;
  out.contours.reserve(a.contours.size());
  for (const Path& contour : a.contours) out.contours.push_back(transformedPath(contour, t, point));
  return out;
}

Shape place(const Stroke& s, const Transform& t) {
  Stroke out;
  out.path = transformedPath(s.path, t, Placer(t));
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
  // An angle in range already is its own remainder.
  if (degrees >= 0 && degrees < kFullTurn) return degrees + 0.0;
  double d = std::fmod(degrees, kFullTurn);
  if (d < 0) d += kFullTurn;
  // -1e-15 comes back as 360 - 1e-15, which rounds to 360.
  if (d >= kFullTurn) d = 0;
  return d + 0.0;  // -0 (a mirrored 0) is 0
}

Point rotated(Point p, double degrees) {
  return turnedBy(p, turnOf(degrees));
}

Point transformed(Point p, const Transform& t) {
  return Placer(t)(p);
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
