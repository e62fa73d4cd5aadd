// Lengths and angles as exact-mode script text: script units, five decimals at most.
#include "exact/eagle/script_numbers.h"

#include <array>
#include <charconv>
#include <cmath>

#include "exact/shapes/units.h"

namespace plotvex::exact::script {

namespace {

constexpr Fixed kStepsPerUnit = 100000;

}  // namespace

double scriptUnitsPerMillimetre(Unit unit) {
  return unit == Unit::inch ? 1 / kMmPerMil : 1;
}

namespace {

// "00" to "99": two digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int n = 0; n < 100; ++n) {
    pairs[static_cast<std::size_t>(2 * n)] = static_cast<char>('0' + n / 10);
    pairs[static_cast<std::size_t>(2 * n + 1)] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

char* writePair(char* at, unsigned n) {
  at[0] = kDigitPairs[2 * n];
  at[1] = kDigitPairs[2 * n + 1];
  return at + 2;
}

// The whole units: most are below ten thousand, a few digits written
// straight; larger ones go through to_chars.
char* writeWhole(char* at, std::uint64_t whole) {
  constexpr std::uint64_t kPair = 100;
  if (whole < 10) {
    *at = static_cast<char>('0' + whole);
    return at + 1;
  }
  if (whole < kPair) return writePair(at, static_cast<unsigned>(whole));
  if (whole < 10 * kPair) {
    *at = static_cast<char>('0' + whole / kPair);
    return writePair(at + 1, static_cast<unsigned>(whole % kPair));
  }
  if (whole < kPair * kPair) {
    at = writePair(at, static_cast<unsigned>(whole / kPair));
    return writePair(at, static_cast<unsigned>(whole % kPair));
  }
  return std::to_chars(at, at + kLongestFixedText, whole).ptr;
}

// The places of a fraction of 1 to 99999 steps, without the trailing zeros:
// 70000 -> "7", 12340 -> "1234", 5 -> "00005". All five are written, then
// the zeros at the end are given back; one digit at least is not a zero.
char* writePlaces(char* at, unsigned fraction) {
  // 2.4 inch coordinates are tenths of a mil: one place, or two, and the
  // three zeros after them need no look.
  if (fraction % 1000 == 0) {
    at = writePair(at, fraction / 1000);
    return at[-1] == '0' ? at - 1 : at;
  }
  at = writePair(at, fraction / 1000);
  at = writePair(at, fraction / 10 % 100);
  *at++ = static_cast<char>('0' + fraction % 10);
  while (at[-1] == '0') --at;
  return at;
}

// Shared by the number and the point, and inline in both: every
// coordinate of the script passes here.
inline char* fixedText(char* at, Fixed value) {
  if (value < 0) *at++ = '-';
  const std::uint64_t magnitude =
      value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
  const std::uint64_t whole = magnitude / kStepsPerUnit;
  const auto fraction = static_cast<unsigned>(magnitude % kStepsPerUnit);
  at = writeWhole(at, whole);
  if (fraction == 0) return at;
  *at = '.';
  return writePlaces(at + 1, fraction);
}

}  // namespace

char* writeFixed(char* at, Fixed value) {
  return fixedText(at, value);
}

void appendFixed(std::string& out, Fixed value) {
  char text[kLongestFixedText];
  out.append(text, writeFixed(text, value));
}

void appendScriptNumber(std::string& out, double scriptValue) {
  appendFixed(out, toFixed(scriptValue));
}

char* writePoint(char* at, FixedPoint p) {
  *at++ = '(';
  at = fixedText(at, p.x);
  *at++ = ' ';
  at = fixedText(at, p.y);
  *at++ = ')';
  return at;
}

void appendPoint(std::string& out, FixedPoint p) {
  char text[kLongestPointText];
  out.append(text, writePoint(text, p));
}

}  // namespace plotvex::exact::script
