// Lengths and angles as exact-mode script text: script units, five decimals at most.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "exact/shapes/objects.h"

namespace plotvex::exact::script {

// A value in script units held as a whole number of 0.00001 units, the finest
// step the script carries: two points are the same click in the editor
// exactly when their fixed values are equal.
using Fixed = std::int64_t;

inline constexpr double kFixedSteps = 100000;

// Mil for inch files, millimetre for metric ones, as the GRID line says.
double scriptUnitsPerMillimetre(Unit unit);

// Half away from zero, as llround does, for values well inside the 53 bits
// of a double: the part cut off by the truncation is exact. Without
// branches: a coordinate a hair below its whole step (3343.2 mil as
// 334319999.99999994 steps) is as common as one a hair above.
inline Fixed roundedHalfAway(double value) {
  const auto truncated = static_cast<Fixed>(value);
  const double rest = value - static_cast<double>(truncated);
  return truncated + static_cast<Fixed>(rest >= 0.5) - static_cast<Fixed>(rest <= -0.5);
}

// A billion units: a board a thousand times larger than any that exists, and
// still far inside the 64-bit range once multiplied by the fixed steps.
inline constexpr double kLargestScriptValue = 1e9;

// The value rounded to the fixed step; NaN is 0 and values beyond a
// billion units are held at that bound so that the text stays a number.
// Inline: every coordinate of the script passes here.
inline Fixed toFixed(double scriptValue) {
  if (std::isnan(scriptValue)) return 0;
  if (scriptValue > kLargestScriptValue) scriptValue = kLargestScriptValue;
  if (scriptValue < -kLargestScriptValue) scriptValue = -kLargestScriptValue;
  return roundedHalfAway(scriptValue * kFixedSteps);
}

// The longest text of a fixed value: a sign, 19 digits and the point.
inline constexpr std::size_t kLongestFixedText = 21;

// 1270000 -> "12.7", -50 -> "-0.0005", 0 -> "0", -1 -> "-0.00001".
void appendFixed(std::string& out, Fixed value);
// The same text written at `at`, which has room for kLongestFixedText
// bytes; returns the end of what it wrote.
char* writeFixed(char* at, Fixed value);

// toFixed then appendFixed; "-0" never appears: -0.000001 is "0".
void appendScriptNumber(std::string& out, double scriptValue);

struct FixedPoint {
  Fixed x = 0;
  Fixed y = 0;
  bool operator==(const FixedPoint&) const = default;
};

// A point in millimetres in script units.
inline FixedPoint toFixedPoint(Point mm, double unitsPerMillimetre) {
  return {toFixed(mm.x * unitsPerMillimetre), toFixed(mm.y * unitsPerMillimetre)};
}

// A fixed point as script units again.
inline Point toScriptPoint(FixedPoint p) {
  return {static_cast<double>(p.x) / kFixedSteps, static_cast<double>(p.y) / kFixedSteps};
}

// "(12.7 -3)"
void appendPoint(std::string& out, FixedPoint p);
inline constexpr std::size_t kLongestPointText = 2 * kLongestFixedText + 3;
// The same text written at `at`, which has room for kLongestPointText bytes.
char* writePoint(char* at, FixedPoint p);

}  // namespace plotvex::exact::script
