// Lengths and angles as exact-mode script text: script units, five decimals at most.
#include "exact/script_numbers.h"

#include <charconv>
#include <cmath>

namespace plotvex::exact::script {

namespace {

constexpr double kMillimetresPerMil = 0.0254;
// A billion units: a board a thousand times larger than any that exists, and
// still far inside the 64-bit range once multiplied by the fixed steps.
constexpr double kLargestValue = 1e9;
constexpr Fixed kStepsPerUnit = 100000;
constexpr int kDecimals = 5;

// Half away from zero, as llround does, for values well inside the 53 bits
// of a double: the part cut off by the truncation is exact.
Fixed roundedHalfAway(double value) {
  const auto truncated = static_cast<Fixed>(value);
  const double rest = value - static_cast<double>(truncated);
  if (rest >= 0.5) return truncated + 1;
  if (rest <= -0.5) return truncated - 1;
  return truncated;
}

}  // namespace

double scriptUnitsPerMillimetre(Unit unit) {
  return unit == Unit::inch ? 1 / kMillimetresPerMil : 1;
}

Fixed toFixed(double scriptValue) {
  if (std::isnan(scriptValue)) return 0;
  if (scriptValue > kLargestValue) scriptValue = kLargestValue;
  if (scriptValue < -kLargestValue) scriptValue = -kLargestValue;
  return roundedHalfAway(scriptValue * kFixedSteps);
}

char* writeFixed(char* at, Fixed value) {
  if (value < 0) *at++ = '-';
  const std::uint64_t magnitude =
      value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
  const std::uint64_t whole = magnitude / kStepsPerUnit;
  auto fraction = static_cast<unsigned>(magnitude % kStepsPerUnit);
  at = std::to_chars(at, at + kLongestFixedText, whole).ptr;
  if (fraction == 0) return at;
  // 70000 -> ".7": the trailing zeros dropped, then the places left.
  int used = kDecimals;
  while (fraction % 10 == 0) {
    fraction /= 10;
    --used;
  }
  *at = '.';
  for (int k = used; k >= 1; --k) {
    at[k] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  return at + used + 1;
}

void appendFixed(std::string& out, Fixed value) {
  char text[kLongestFixedText];
  out.append(text, writeFixed(text, value));
}

void appendScriptNumber(std::string& out, double scriptValue) {
  appendFixed(out, toFixed(scriptValue));
}

FixedPoint toFixedPoint(Point mm, double unitsPerMillimetre) {
  return {toFixed(mm.x * unitsPerMillimetre), toFixed(mm.y * unitsPerMillimetre)};
}

char* writePoint(char* at, FixedPoint p) {
  *at++ = '(';
  at = writeFixed(at, p.x);
  *at++ = ' ';
  at = writeFixed(at, p.y);
  *at++ = ')';
  return at;
}

void appendPoint(std::string& out, FixedPoint p) {
  char text[kLongestPointText];
  out.append(text, writePoint(text, p));
}

}  // namespace plotvex::exact::script
