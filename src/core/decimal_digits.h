// The first step of number text: a value's decimal digits and exponent at its precision.
#pragma once

#include <cstdint>

#include "core/number_text.h"

namespace plotvex {

// value = digits x 10^exponent, where exponent is the power of the last digit.
struct Decimal {
  bool negative = false;
  int count = 0;
  int exponent = 0;
  char digits[48];
};

// Significant digits of a kind's text: 16 for double, 7 for single and integer.
int precisionOf(NumKind kind);

// The 7 significant digits of a single, rounded half up on its exact binary
// value; stripZeros drops the trailing zeros into the exponent. False where
// the value lies outside the range this covers (the caller goes the general way).
bool singleDigits(float value, std::uint32_t& digits, int& exponent, bool stripZeros = true);

// q (at most 7 digits) without its last k digits, a dropped part of one half
// or more rounding up: 1234567 without 3 -> 1235. The divisors are
// constants, so no division instruction; k of 8 or more leaves 0.
template <std::uint32_t P>
std::uint64_t dropRounding(std::uint32_t q) {
  const std::uint32_t remainder = q % P;
  return q / P + (remainder >= P - remainder ? 1 : 0);
}

inline std::uint64_t dropDigitsRounding(std::uint32_t q, int k) {
  switch (k) {
    case 1:
      return dropRounding<10>(q);
    case 2:
      return dropRounding<100>(q);
    case 3:
      return dropRounding<1000>(q);
    case 4:
      return dropRounding<10000>(q);
    case 5:
      return dropRounding<100000>(q);
    case 6:
      return dropRounding<1000000>(q);
    case 7:
      return dropRounding<10000000>(q);
    default:
      return 0;
  }
}

inline constexpr int kDoubleDigits = 16;

// The number text of a double takes its decimal expansion to 28 significant
// digits (rounded to nearest) and rounds that half up at the 16th. This gives
// the same 16 digits by integer arithmetic on the exact binary value:
// magnitude = digits x 10^exponent, digits from 10^15 to below 10^16, their
// trailing zeros kept. 0.58576 -> 5857599999999999 x 10^-16.
// False for zero and outside about 1E-12 to 1E+16, left to the general way.
bool doubleDigits(double magnitude, std::uint64_t& digits, int& exponent);

// 12345678 at 7 digits -> digits 1234568, exponent 1.
// 0.000125f (binary value 1.24999997E-04) at 7 digits -> digits 125, exponent -6.
// A value that is not finite is failure 6 "Overflow".
Decimal toDecimal(Num n);

}  // namespace plotvex
