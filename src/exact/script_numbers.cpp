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

}  // namespace

double scriptUnitsPerMillimetre(Unit unit) {
  return unit == Unit::inch ? 1 / kMillimetresPerMil : 1;
}

Fixed toFixed(double scriptValue) {
  if (std::isnan(scriptValue)) return 0;
  if (scriptValue > kLargestValue) scriptValue = kLargestValue;
  if (scriptValue < -kLargestValue) scriptValue = -kLargestValue;
  return static_cast<Fixed>(std::llround(scriptValue * kFixedSteps));
}

void appendFixed(std::string& out, Fixed value) {
  if (value < 0) out.push_back('-');
  const std::uint64_t magnitude =
      value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
  const std::uint64_t whole = magnitude / kStepsPerUnit;
  std::uint64_t fraction = magnitude % kStepsPerUnit;
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, whole);
  out.append(digits, end);
  if (fraction == 0) return;
  // 70000 -> ".7": the five places, then the trailing zeros dropped.
  char places[kDecimals];
  for (int k = kDecimals - 1; k >= 0; --k) {
    places[k] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  int used = kDecimals;
  while (places[used - 1] == '0') --used;
  out.push_back('.');
  out.append(places, static_cast<std::size_t>(used));
}

void appendScriptNumber(std::string& out, double scriptValue) {
  appendFixed(out, toFixed(scriptValue));
}

FixedPoint toFixedPoint(Point mm, double unitsPerMillimetre) {
  return {toFixed(mm.x * unitsPerMillimetre), toFixed(mm.y * unitsPerMillimetre)};
}

void appendPoint(std::string& out, FixedPoint p) {
  out.push_back('(');
  appendFixed(out, p.x);
  out.push_back(' ');
  appendFixed(out, p.y);
  out.push_back(')');
}

}  // namespace plotvex::exact::script
