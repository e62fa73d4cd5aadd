// The standard apertures C, R, O and P as shapes at the origin, with their holes.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "exact/apertures/aperture_macro.h"
#include "exact/apertures/macro_primitives.h"
#include "exact/shapes/angles.h"
#include "exact/shapes/transform.h"

namespace plotvex::exact {

namespace {

using Values = std::span<const double>;

// The hole that follows the sizes: "C,1X0.4" is round, "C,1X0.4X0.2" the
// old rectangular one. None when no hole is written, or one of size 0.
struct Hole {
  double width = 0;   // the diameter of a round hole
  double height = 0;  // rectangular holes only
  bool rectangular = false;
};

std::optional<Hole> holeAt(Values v, std::size_t first) {
  if (v.size() <= first) return std::nullopt;
  Hole hole;
  hole.width = v[first];
  if (v.size() > first + 1) {
    hole.rectangular = true;
    hole.height = v[first + 1];
    if (hole.height == 0) return std::nullopt;
  }
  if (hole.width == 0) return std::nullopt;
  return hole;
}

// The largest extent of the hole, compared with the size it must fit inside.
double holeReach(const Hole& hole) {
  return hole.rectangular ? std::hypot(hole.width, hole.height) : hole.width;
}

Shape holeShape(const Hole& hole) {
  if (hole.rectangular) return Box{{0, 0}, hole.width, hole.height, 0};
  return Disc{{0, 0}, hole.width};
}

// A rectangular hole has to fit by both sides; a round one by its diameter.
bool holeFitsBox(const Hole& hole, double width, double height) {
  if (hole.rectangular) return hole.width < width && hole.height < height;
  return hole.width < std::min(width, height);
}

// What an aperture draws before its hole, and whether a given hole fits in it.
struct Outline {
  MacroShape dark;
  bool (*fits)(const Hole&, Values) = nullptr;
};

bool fitsCircle(const Hole& hole, Values v) {
  return holeReach(hole) < v[0];
}
bool fitsBox(const Hole& hole, Values v) {
  return holeFitsBox(hole, v[0], v[1]);
}
// Inside the circle that touches the polygon's sides.
bool fitsPolygon(const Hole& hole, Values v) {
  return holeReach(hole) < v[0] * std::cos(std::numbers::pi / v[1]);
}

// "P,1X6X15": six corners on a circle of diameter 1, the first at 15 degrees.
Area polygonArea(double diameter, long long n, double firstDegrees) {
  Path contour;
  contour.start = rotated({diameter / 2, 0}, firstDegrees);
  for (long long k = 1; k <= n; ++k) {
    const double degrees =
        firstDegrees + kFullTurn * static_cast<double>(k % n) / static_cast<double>(n);
    contour.segments.push_back({rotated({diameter / 2, 0}, degrees), 0, {}});
  }
  return Area{{contour}};
}

struct ApertureRule {
  char shape;
  std::size_t fewest;  // parameters
  std::size_t most;
  std::size_t holeFrom;  // the index of the hole's first parameter
};

constexpr std::array<ApertureRule, 4> kApertures = {{
    {'C', 1, 3, 1},
    {'R', 2, 4, 2},
    {'O', 2, 4, 2},
    {'P', 2, 5, 3},
}};

// Every parameter is a size that cannot be negative, except a polygon's
// corner count (checked on its own) and rotation.
bool mayBeNegative(char shape, std::size_t index) {
  return shape == 'P' && (index == 1 || index == 2);
}

}  // namespace

bool standardApertureShapes(char shape, std::span<const double> parameters,
                            std::vector<MacroShape>& shapes, std::string& warning) {
  // "C,-0" is a size of 0, shown as "0".
  std::vector<double> sizes(parameters.begin(), parameters.end());
  for (double& size : sizes) size += 0.0;
  const Values v = sizes;
  const std::string name = std::string("aperture ") + shape;
  const ApertureRule* rule = nullptr;
  for (const ApertureRule& r : kApertures) {
    if (r.shape == shape) rule = &r;
  }
  if (rule == nullptr) {
    warning = "unknown standard " + name;
    return false;
  }
  if (v.size() < rule->fewest || v.size() > rule->most) {
    warning = name + " takes " + std::to_string(rule->fewest) + " to " +
              std::to_string(rule->most) + " parameters, has " + std::to_string(v.size());
    return false;
  }
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!std::isfinite(v[i])) {
      warning = name + " has a parameter out of range";
      return false;
    }
    if (v[i] < 0 && !mayBeNegative(shape, i)) {
      warning = name + " has a negative size " + numberText(v[i]);
      return false;
    }
  }

  Outline outline;
  if (shape == 'C') {
    outline = {{Disc{{0, 0}, v[0]}, Polarity::dark}, fitsCircle};
  } else if (shape == 'R') {
    outline = {{Box{{0, 0}, v[0], v[1], 0}, Polarity::dark}, fitsBox};
  } else if (shape == 'O') {
    outline = {{Obround{{0, 0}, v[0], v[1], 0}, Polarity::dark}, fitsBox};
  } else {
    if (v[1] != std::floor(v[1]) || v[1] < 3 || v[1] > kMostPolygonVertices) {
      warning = name + " of " + numberText(v[1]) + " vertices";
      return false;
    }
    const double first = v.size() > 2 ? v[2] : 0;
    outline = {{polygonArea(v[0], static_cast<long long>(v[1]), first), Polarity::dark},
               fitsPolygon};
  }

  std::optional<Hole> hole = holeAt(v, rule->holeFrom);
  if (hole && !outline.fits(*hole, v)) {
    warning = name + ": the hole does not fit inside; drawn without it";
    hole.reset();
  }
  if (hole && shape == 'C' && !hole->rectangular) {
    // "C,0.5X0.2": a ring, drawn without cutting.
    shapes.push_back({Ring{{0, 0}, v[0], hole->width}, Polarity::dark});
    return true;
  }
  shapes.push_back(outline.dark);
  if (hole) shapes.push_back({holeShape(*hole), Polarity::clear});
  return true;
}

}  // namespace plotvex::exact
