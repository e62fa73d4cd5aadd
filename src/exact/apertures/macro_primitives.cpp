// The primitives of aperture macros as shapes: circle, lines, outline, polygon, moire, thermal.
#include "exact/apertures/macro_primitives.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>

#include "exact/shapes/angles.h"
#include "exact/shapes/transform.h"

namespace plotvex::exact {

namespace {

using Values = std::span<const double>;
using Shapes = std::vector<MacroShape>;
using Problems = std::vector<std::string>;

constexpr double kQuarterTurn = 90;
// An outline's last point this close to its first closes it.
constexpr double kClosingTolerance = 1e-9;
// A moire of a million hair-thin rings is cut off here.
constexpr long long kMostMoireRings = 1000;
// Parameters that ask for more outline corners than this are surely wrong.
constexpr long long kMostOutlineVertices = 1000000;
// A count is read as a whole number up to here ("1e300 rings" is no count).
constexpr long long kLargestCount = 1000000000000000;

Transform aboutOrigin(double degrees) {
  Transform t;
  t.rotationDegrees = degrees;
  return t;
}

void add(Shapes& out, const Shape& shape, Polarity polarity, double rotation) {
  out.push_back({transformed(shape, aboutOrigin(rotation)), polarity});
}

// The rotation is the last parameter, and old files leave it out: then it is 0.
double rotationAt(Values v, std::size_t index) {
  return index < v.size() ? v[index] : 0;
}

// "1,0,..." is exposure off; "1,1,..." on. The format knows no other value;
// an old "2" (a toggle to some readers) cannot be drawn as one without the
// shapes under it, so it is drawn as on, with a warning.
Polarity exposure(double value, Problems& problems) {
  if (value == 0) return Polarity::clear;
  if (value != 1) {
    problems.push_back("exposure " + numberText(value) + " is neither 0 nor 1; drawn as on");
  }
  return Polarity::dark;
}

bool notNegative(double value, const char* what, Problems& problems) {
  if (value >= 0) return true;
  problems.push_back(std::string(what) + " " + numberText(value) + " is negative; left out");
  return false;
}

// A count written as a number: "4" or "4.0"; nothing for "4.5" or "-1".
std::optional<long long> wholeNumber(double value, long long least, long long most) {
  if (value != std::floor(value) || value < static_cast<double>(least) ||
      value > static_cast<double>(most)) {
    return std::nullopt;
  }
  return static_cast<long long>(value);
}

Point at(Values v, std::size_t index) {
  return {v[index], v[index + 1]};
}

Path closedPath(const std::vector<Point>& corners) {
  Path path;
  path.start = corners.front();
  for (std::size_t i = 1; i < corners.size(); ++i) path.segments.push_back({corners[i], 0, {}});
  path.segments.push_back({corners.front(), 0, {}});
  return path;
}

// "1,1,0.5,2,0,45": a disc of 0.5 at (2,0), its centre turned to (1.414,1.414).
void circle(Values v, Shapes& out, Problems& problems) {
  const Polarity polarity = exposure(v[0], problems);
  if (!notNegative(v[1], "diameter", problems) || v[1] == 0) return;
  add(out, Disc{at(v, 2), v[1]}, polarity, rotationAt(v, 4));
}

// "20,1,0.2,0,0,1,0,0": a line of width 0.2 from (0,0) to (1,0) with square
// ends that stop at the end points: a box of 1 by 0.2 centred at (0.5,0).
void vectorLine(Values v, Shapes& out, Problems& problems) {
  const Polarity polarity = exposure(v[0], problems);
  if (!notNegative(v[1], "width", problems)) return;
  const Point from = at(v, 2);
  const Point to = at(v, 4);
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  if (v[1] == 0 || length == 0) return;
  const double angle = std::atan2(to.y - from.y, to.x - from.x) / kRadiansPerDegree;
  const Point middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
  add(out, Box{middle, length, v[1], normalisedDegrees(angle)}, polarity, rotationAt(v, 6));
}

// "21,1,2,1,0,0,30": a box of 2 by 1 centred at the origin, turned by 30.
void centreLine(Values v, Shapes& out, Problems& problems) {
  const Polarity polarity = exposure(v[0], problems);
  if (!notNegative(v[1], "width", problems) || !notNegative(v[2], "height", problems)) return;
  if (v[1] == 0 || v[2] == 0) return;
  add(out, Box{at(v, 3), v[1], v[2], 0}, polarity, rotationAt(v, 5));
}

// "22,1,2,1,0,0,0": the same box by its lower left corner, centred at (1,0.5).
void lowerLeftLine(Values v, Shapes& out, Problems& problems) {
  const Polarity polarity = exposure(v[0], problems);
  if (!notNegative(v[1], "width", problems) || !notNegative(v[2], "height", problems)) return;
  if (v[1] == 0 || v[2] == 0) return;
  const Point centre{v[3] + v[1] / 2, v[4] + v[2] / 2};
  add(out, Box{centre, v[1], v[2], 0}, polarity, rotationAt(v, 5));
}

// "4,1,3,0,0,1,0,1,1,0,0,0": exposure, 3 corners after the start point, the
// points (the last one the start again), the rotation.
void outline(Values v, Shapes& out, Problems& problems) {
  const Polarity polarity = exposure(v[0], problems);
  const std::optional<long long> n = wholeNumber(v[1], 1, kMostOutlineVertices);
  if (!n) {
    problems.push_back("outline of " + numberText(v[1]) + " vertices; left out");
    return;
  }
  const std::size_t points = static_cast<std::size_t>(*n) + 1;
  const std::size_t wanted = 2 + 2 * points;
  if (v.size() != wanted && v.size() != wanted + 1) {
    problems.push_back("outline of " + std::to_string(*n) + " vertices takes " +
                       std::to_string(wanted) + " or " + std::to_string(wanted + 1) +
                       " parameters, has " + std::to_string(v.size()) + "; left out");
    return;
  }
  std::vector<Point> corners;
  corners.reserve(points);
  for (std::size_t i = 0; i < points; ++i) corners.push_back(at(v, 2 + 2 * i));
  const Point first = corners.front();
  const Point last = corners.back();
  if (std::hypot(last.x - first.x, last.y - first.y) > kClosingTolerance) {
    problems.push_back("outline does not end where it starts; closed");
  } else {
    corners.pop_back();  // the closing segment goes back to the start exactly
  }
  Area area;
  area.contours.push_back(closedPath(corners));
  add(out, area, polarity, rotationAt(v, 2 + 2 * points));
}

// The corners of a regular polygon round `centre`, the first at `firstDegrees`.
std::vector<Point> polygonCorners(Point centre, double diameter, long long n, double firstDegrees) {
  std::vector<Point> corners;
  corners.reserve(static_cast<std::size_t>(n));
  for (long long k = 0; k < n; ++k) {
    const double degrees =
        firstDegrees + kFullTurn * static_cast<double>(k) / static_cast<double>(n);
    const Point p = rotated({diameter / 2, 0}, degrees);
    corners.push_back({centre.x + p.x, centre.y + p.y});
  }
  return corners;
}

// "5,1,6,0,0,1,15": six corners on a circle of diameter 1, the first on the
// x axis, the whole turned by 15 about the macro origin.
void polygon(Values v, Shapes& out, Problems& problems) {
  const Polarity polarity = exposure(v[0], problems);
  const std::optional<long long> n = wholeNumber(v[1], 3, kMostPolygonVertices);
  if (!n) {
    problems.push_back("polygon of " + numberText(v[1]) + " vertices; left out");
    return;
  }
  if (!notNegative(v[4], "diameter", problems) || v[4] == 0) return;
  Area area;
  area.contours.push_back(closedPath(polygonCorners(at(v, 2), v[4], *n, 0)));
  add(out, area, polarity, rotationAt(v, 5));
}

// "6,0,0,1,0.1,0.1,3,0.02,1.2,0": rings of 0.1 with gaps of 0.1 inwards
// from a diameter of 1, at most 3, and a cross hair of 0.02 by 1.2.
void moire(Values v, Shapes& out, Problems& problems) {
  const Point centre = at(v, 0);
  const double outer = v[2];
  const double thickness = v[3];
  const double gap = v[4];
  const double hairThickness = v[6];
  const double hairLength = v[7];
  if (!notNegative(outer, "outer diameter", problems) ||
      !notNegative(thickness, "ring thickness", problems) || !notNegative(gap, "gap", problems) ||
      !notNegative(hairThickness, "cross hair thickness", problems) ||
      !notNegative(hairLength, "cross hair length", problems)) {
    return;
  }
  const std::optional<long long> rings = wholeNumber(v[5], 0, kLargestCount);
  if (!rings) {
    problems.push_back("moire of " + numberText(v[5]) + " rings; left out");
    return;
  }
  const double rotation = rotationAt(v, 8);
  if (thickness > 0) {
    const double step = 2 * (thickness + gap);
    long long count = *rings;
    if (count > kMostMoireRings && outer > step * static_cast<double>(kMostMoireRings)) {
      problems.push_back("moire of " + std::to_string(count) + " rings; drawn with " +
                         std::to_string(kMostMoireRings));
    }
    count = std::min(count, kMostMoireRings);
    for (long long i = 0; i < count; ++i) {
      const double ringOuter = outer - step * static_cast<double>(i);
      const double ringInner = ringOuter - 2 * thickness;
      // A thickness lost in rounding ("6,0,0,1e300,1e-300,...") leaves no ring.
      if (ringOuter <= 0 || ringInner >= ringOuter) break;
      if (ringInner > 0) {
        add(out, Ring{centre, ringOuter, ringInner}, Polarity::dark, rotation);
      } else {
        add(out, Disc{centre, ringOuter}, Polarity::dark, rotation);
      }
    }
  }
  if (hairThickness > 0 && hairLength > 0) {
    add(out, Box{centre, hairLength, hairThickness, 0}, Polarity::dark, rotation);
    add(out, Box{centre, hairThickness, hairLength, 0}, Polarity::dark, rotation);
  }
}

// The part of the ring between radii `inner` and `outer` where x and y are
// both at least `half` (half the gap): an outer arc counter-clockwise, the
// gap's edge, the inner arc back (or the corner (half, half) when the inner
// circle does not reach into the part), the other edge.
Path thermalSector(double outer, double inner, double half) {
  const double far = std::sqrt(outer * outer - half * half);
  const double outerSweep = kQuarterTurn - 2 * std::asin(half / outer) / kRadiansPerDegree;
  Path path;
  path.start = {far, half};
  path.segments.push_back({{half, far}, outerSweep, {0, 0}});
  if (inner > half * std::numbers::sqrt2) {
    const double near = std::sqrt(inner * inner - half * half);
    const double innerSweep = kQuarterTurn - 2 * std::asin(half / inner) / kRadiansPerDegree;
    path.segments.push_back({{half, near}, 0, {}});
    path.segments.push_back({{near, half}, -innerSweep, {0, 0}});
  } else {
    path.segments.push_back({{half, half}, 0, {}});
  }
  path.segments.push_back({path.start, 0, {}});
  return path;
}

// "7,0,0,1,0.6,0.2,45": a ring of 1 by 0.6 cut by two gaps of 0.2 along the
// axes, then turned by 45: four sectors.
void thermal(Values v, Shapes& out, Problems& problems) {
  const Point centre = at(v, 0);
  const double outer = v[2];
  const double inner = v[3];
  const double gap = v[4];
  const double rotation = rotationAt(v, 5);
  if (!notNegative(inner, "inner diameter", problems) || !notNegative(gap, "gap", problems)) return;
  if (outer <= inner) {
    problems.push_back("thermal outer diameter " + numberText(outer) +
                       " is not larger than its inner diameter " + numberText(inner) +
                       "; left out");
    return;
  }
  if (gap == 0) {
    if (inner > 0) {
      add(out, Ring{centre, outer, inner}, Polarity::dark, rotation);
    } else {
      add(out, Disc{centre, outer}, Polarity::dark, rotation);
    }
    return;
  }
  if (gap >= outer / std::numbers::sqrt2) {
    problems.push_back("thermal gap " + numberText(gap) + " leaves nothing of the ring; left out");
    return;
  }
  const Path sector = thermalSector(outer / 2, inner / 2, gap / 2);
  for (int quarter = 0; quarter < 4; ++quarter) {
    Transform placing;
    placing.rotationDegrees = kQuarterTurn * quarter;
    placing.offset = centre;
    Area area;
    area.contours.push_back(sector);
    out.push_back({transformed(area, combined(placing, aboutOrigin(rotation))), Polarity::dark});
  }
}

struct PrimitiveRule {
  int code;
  const char* name;
  std::size_t fewest;  // parameters
  std::size_t most;
  void (*shapes)(Values, Shapes&, Problems&);
};

constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);

constexpr std::array<PrimitiveRule, 9> kPrimitives = {{
    {1, "circle", 4, 5, circle},
    {2, "vector line", 6, 7, vectorLine},
    {20, "vector line", 6, 7, vectorLine},
    {21, "centre line", 5, 6, centreLine},
    {22, "lower-left line", 5, 6, lowerLeftLine},
    {4, "outline", 2, kAnyCount, outline},
    {5, "polygon", 5, 6, polygon},
    {6, "moire", 8, 9, moire},
    {7, "thermal", 5, 6, thermal},
}};

const PrimitiveRule* ruleFor(int code) {
  for (const PrimitiveRule& rule : kPrimitives) {
    if (rule.code == code) return &rule;
  }
  return nullptr;
}

}  // namespace

bool isMacroPrimitive(int code) {
  return ruleFor(code) != nullptr;
}

void appendPrimitiveShapes(int code, std::span<const double> values, std::vector<MacroShape>& out,
                           std::vector<std::string>& problems) {
  const PrimitiveRule* rule = ruleFor(code);
  if (rule == nullptr) {
    problems.push_back("unknown primitive " + std::to_string(code) + "; left out");
    return;
  }
  if (values.size() < rule->fewest || values.size() > rule->most) {
    std::string counts = std::to_string(rule->fewest);
    if (rule->most == kAnyCount) {
      counts = "at least " + counts;
    } else {
      counts += " or " + std::to_string(rule->most);
    }
    problems.push_back(std::string(rule->name) + " takes " + counts + " parameters, has " +
                       std::to_string(values.size()) + "; left out");
    return;
  }
  const std::size_t before = out.size();
  rule->shapes(values, out, problems);
  for (std::size_t i = before; i < out.size(); ++i) {
    if (!isFinite(out[i].shape)) {
      out.resize(before);
      problems.push_back(std::string(rule->name) + " lies out of range; left out");
      return;
    }
  }
}

std::string numberText(double value) {
  // Whole numbers as integers: "1000000000 vertices", not "1e+09 vertices".
  constexpr double kLargestWritten = 1e15;
  if (value == std::floor(value) && std::abs(value) < kLargestWritten) {
    return std::to_string(static_cast<long long>(value));
  }
  std::array<char, 32> text{};
  const auto r = std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), r.ptr);
}

}  // namespace plotvex::exact
