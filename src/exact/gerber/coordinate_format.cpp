// The coordinate format: %FS zero omission, notation and digit counts; units; numbers in blocks.
#include "exact/gerber/coordinate_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "exact/gerber/block_text.h"
#include "exact/shapes/units.h"

namespace plotvex::exact {

namespace {

constexpr double largestValue = coordinate_limits::kLargestValue;
// "%FSLAX66Y66*%" has 12 digits; more than a 64-bit integer holds cannot be meant.
constexpr int mostFormatDigits = 18;

// "24" after the X of "%FSLAX24Y35*%".
std::optional<AxisDigits> axisDigits(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size() || !isDigit(text[at]) || !isDigit(text[at + 1])) return std::nullopt;
  AxisDigits axis{text[at] - '0', text[at + 1] - '0'};
  if (axis.integer + axis.decimal == 0 || axis.integer + axis.decimal > mostFormatDigits) {
    return std::nullopt;
  }
  return axis;
}

}  // namespace

std::optional<CoordinateFormat> parseFormat(std::string_view text) {
  CoordinateFormat format;
  bool haveX = false;
  bool haveY = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = upper(text[i]);
    switch (c) {
      case 'L':
        format.zeros = ZeroOmission::leading;
        break;
      case 'T':
        format.zeros = ZeroOmission::trailing;
        break;
      case 'D':
        // Old writers add "D2" and "M2" (digits of D and M codes) after the
        // axes; a "D" in first place asks for decimal points, which the
        // coordinates then carry themselves.
        if (i + 1 < text.size() && isDigit(text[i + 1])) ++i;
        break;
      case 'A':
        format.incremental = false;
        break;
      case 'I':
        format.incremental = true;
        break;
      case 'N':
      case 'G':
      case 'M':
        if (i + 1 < text.size() && isDigit(text[i + 1])) ++i;
        break;
      case 'X':
      case 'Y': {
        const auto axis = axisDigits(text, i + 1);
        if (!axis) return std::nullopt;
        (c == 'X' ? format.x : format.y) = *axis;
        (c == 'X' ? haveX : haveY) = true;
        ++i;
        ++i;
        break;
      }
      case ' ':
        break;
      default:
        return std::nullopt;
    }
  }
  if (!haveX && !haveY) return std::nullopt;
  // "%FSLAX24*%" states X only; Y is then taken to be the same.
  if (!haveY) format.y = format.x;
  if (!haveX) format.x = format.y;
  return format;
}

std::optional<double> coordinateValue(std::string_view text, const AxisDigits& axis,
                                      ZeroOmission zeros) {
  if (text.find('.') != std::string_view::npos) return parseDecimal(text);
  CoordinateDigits digits{};
  std::size_t at = 0;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    digits.negative = text.front() == '-';
    ++at;
  }
  bool significant = false;
  for (; at < text.size(); ++at) {
    if (!isDigit(text[at])) return std::nullopt;
    significant = significant || text[at] != '0';
    if (!significant) ++digits.leadingZeros;
    digits.whole = digits.whole * 10 + static_cast<std::uint64_t>(text[at] - '0');
    ++digits.count;
  }
  if (digits.count != 0 && digits.leadingZeros == digits.count) --digits.leadingZeros;
  return coordinateValue(digits, axis, zeros);
}

std::optional<double> parseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  bool anyDigit = false;
  for (const char c : text) {
    if (isDigit(c)) {
      anyDigit = true;
    } else if (c != '.') {
      return std::nullopt;
    }
  }
  if (!anyDigit) return std::nullopt;
  double value = 0;
  const auto result =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value) || value > largestValue) return std::nullopt;
  return negative ? -value : value;
}

double millimetresPer(Unit unit) {
  return unit == Unit::inch ? kMmPerInch : 1.0;
}

}  // namespace plotvex::exact
