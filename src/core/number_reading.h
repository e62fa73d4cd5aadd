// Text to numbers: the reading of every field, and the checked conversions of what it gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plotvex {

// Reads a number from the front of text: blanks skipped, &H/&O/& integers,
// E or D exponents; stops at the first character that does not fit.
// consumed, when given, receives how many characters were taken.
double ReadNumber(std::string_view text, std::size_t* consumed = nullptr);
// As ReadNumber, but a value too large for a double is infinity with its sign
// rather than failure 6.
double ReadNumberUnbounded(std::string_view text, std::size_t* consumed = nullptr);

// Rounds half to even and checks the 16-bit range (failure 6 "Overflow").
std::int16_t roundToInt16(double value);

// Converts to single precision; a value beyond its range is failure 6.
float toSingle(double value);

// value / divisor with failure 11 "Division by zero" when divisor is 0.
double divideChecked(double value, double divisor);

}  // namespace plotvex
