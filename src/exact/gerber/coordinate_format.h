// The coordinate format: %FS zero omission, notation and digit counts; units; numbers in blocks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "exact/shapes/objects.h"

namespace plotvex::exact {

enum class ZeroOmission : std::uint8_t { leading, trailing };

// "%FSLAX24Y35*%": X has 2 integer and 4 decimal digits, Y 3 and 5.
struct AxisDigits {
  int integer = 2;
  int decimal = 4;
};

struct CoordinateFormat {
  ZeroOmission zeros = ZeroOmission::leading;
  bool incremental = false;
  AxisDigits x;
  AxisDigits y;
};

// Reads the text after "FS": "LAX24Y35", "TIX23Y23", "LAN2X34Y34D2M2";
// empty when it is no format.
std::optional<CoordinateFormat> parseFormat(std::string_view text);

// The digits of one coordinate as a block writes them, gathered as they are
// read: "-0012" is negative, 4 digits of which 2 are leading zeros, 12.
// Without initial values, so that the words of every block are not cleared
// first: start from CoordinateDigits{}.
struct CoordinateDigits {
  std::uint64_t whole;  // wraps past 19 digits; more than 18 are refused before it is used
  std::size_t count;
  // The zeros before the first other digit; the last digit is never one ("000" has 2).
  std::size_t leadingZeros;
  bool negative;
};

namespace coordinate_limits {
// No board is a kilometre wide: a larger number is a broken field, and
// would make every later sum meaningless.
inline constexpr double kLargestValue = 1e9;
// 18 digits still fit a 64-bit integer exactly.
inline constexpr std::size_t kMostDigits = 18;

inline constexpr std::array<double, 2 * kMostDigits + 1> kPowersOfTen = [] {
  std::array<double, 2 * kMostDigits + 1> powers{};
  double power = 1;
  for (std::size_t i = 0; i <= 2 * kMostDigits; ++i) {
    powers[i] = power;
    power *= 10;
  }
  return powers;
}();
}  // namespace coordinate_limits

// The value of gathered digits without a decimal point, as below. Inline:
// every coordinate of the file passes here.
inline std::optional<double> coordinateValue(const CoordinateDigits& digits, const AxisDigits& axis,
                                             ZeroOmission zeros) {
  using namespace coordinate_limits;
  if (digits.count == 0) return std::nullopt;
  // Leading zeros say nothing of the value; dropping them keeps a long
  // "X0000000000000000000012" readable.
  const std::size_t significant =
      zeros == ZeroOmission::leading ? digits.count - digits.leadingZeros : digits.count;
  if (significant > kMostDigits) return std::nullopt;
  double value = static_cast<double>(digits.whole);
  if (zeros == ZeroOmission::leading) {
    // "0012" at 2.4 digits: 12 ten-thousandths.
    value /= kPowersOfTen[static_cast<std::size_t>(axis.decimal)];
  } else {
    // "0012" at 2.4 digits with trailing zeros left out is "001200": 12.
    const int shift = axis.integer - static_cast<int>(digits.count);
    if (shift >= 0) {
      value *= kPowersOfTen[static_cast<std::size_t>(shift)];
    } else {
      value /= kPowersOfTen[static_cast<std::size_t>(-shift)];
    }
  }
  if (value > kLargestValue) return std::nullopt;
  return digits.negative ? -value : value;
}

// The value of the digits of one coordinate in the file's units: "-0012"
// with 2.4 digits is -0.0012 when leading zeros are omitted and -12 when
// trailing ones are. A decimal point, which some writers put in, is taken
// as written. Empty for no number or one too large to be a position.
std::optional<double> coordinateValue(std::string_view digits, const AxisDigits& axis,
                                      ZeroOmission zeros);

// A decimal number as an extended command writes it: "0.5", "-.25", "+3", "2.".
std::optional<double> parseDecimal(std::string_view text);

// The number of millimetres in one unit of the file.
double millimetresPer(Unit unit);

}  // namespace plotvex::exact
