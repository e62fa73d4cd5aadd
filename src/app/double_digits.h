// The sixteen significant digits of a double, as the number text of the double kind rounds them.
#pragma once

#include <cstdint>

namespace plotvex {

inline constexpr int kDoubleDigits = 16;

// The number text of a double takes its decimal expansion to 28 significant
// digits (rounded to nearest) and rounds that half up at the 16th. This gives
// the same 16 digits by integer arithmetic on the exact binary value:
// magnitude = digits x 10^exponent, digits from 10^15 to below 10^16, their
// trailing zeros kept. 0.58576 -> 5857599999999999 x 10^-16.
// Returns false for zero and outside about 1E-12 to 1E+16, left to the general way.
bool doubleDigits(double magnitude, std::uint64_t& digits, int& exponent);

}  // namespace plotvex
