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

// 12345678 at 7 digits -> digits 1234568, exponent 1.
// 0.000125f (binary value 1.24999997E-04) at 7 digits -> digits 125, exponent -6.
// A value that is not finite is failure 6 "Overflow".
Decimal toDecimal(Num n);

}  // namespace plotvex
