// Sixteen significant digits of a double by 128-bit integer arithmetic on its exact binary value.
#include "app/double_digits.h"

#include <array>
#include <bit>

namespace plotvex {

namespace {

using u128 = unsigned __int128;

// The scales covered: the 53-bit significand times 5^27 stays below 2^116,
// and the decision below multiplies a remainder of up to 2^86 by 2 x 10^12.
constexpr int kLargestScale = 27;
constexpr int kLargestShift = 86;

constexpr std::array<std::uint64_t, kLargestScale + 1> kPowersOfFive = [] {
  std::array<std::uint64_t, kLargestScale + 1> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
  return p;
}();

constexpr std::uint64_t kLowest = 1000000000000000;   // 10^15
constexpr std::uint64_t kBeyond = 10000000000000000;  // 10^16
// The 12 digits the 28-digit expansion holds beyond the 16 kept.
constexpr u128 kTwelveDigits = 1000000000000;  // 10^12

}  // namespace

bool doubleDigits(double magnitude, std::uint64_t& digits, int& exponent) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased == 0 || biased == 0x7ff) return false;  // zero, subnormal, infinite, not a number
  const std::uint64_t significand =
      (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int e2 = biased - 1023;        // 2^e2 <= magnitude < 2^(e2 + 1)
  const int binaryExponent = e2 - 52;  // magnitude = significand x 2^binaryExponent
  // The leading digit's power of ten is floor(e2 log10 2) or one more: start
  // from the smaller and correct by the size of the result.
  int s = kDoubleDigits - 1 - ((e2 * 1233) >> 12);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (s < 0 || s > kLargestScale) return false;
    // magnitude x 10^s = significand x 5^s x 2^(binaryExponent + s), exactly.
    const u128 scaled = static_cast<u128>(significand) * kPowersOfFive[static_cast<std::size_t>(s)];
    const int twos = binaryExponent + s;
    u128 q = 0;
    bool roundUp = false;
    if (twos >= 0) {
      if (twos > 10) return false;
      q = scaled << twos;
    } else {
      const int shift = -twos;
      if (shift > kLargestShift) return false;
      const u128 unit = static_cast<u128>(1) << shift;
      q = scaled >> shift;
      const u128 remainder = scaled & (unit - 1);
      // The 17th digit of the expansion to 28 digits is 5 or more: the part
      // dropped is at least (10^12 - 1/2) / 10^12 of one half, as rounding
      // the 28th digit to nearest (a tie to even, here upwards) decides it.
      roundUp = 2 * remainder * kTwelveDigits >= (kTwelveDigits - 1) * unit;
    }
    if (q >= kBeyond) {
      --s;
      continue;
    }
    if (q < kLowest) return false;  // cannot happen from the smaller estimate
    auto d = static_cast<std::uint64_t>(q) + (roundUp ? 1 : 0);
    int e = -s;
    if (d == kBeyond) {
      d = kLowest;
      ++e;
    }
    digits = d;
    exponent = e;
    return true;
  }
  return false;
}

}  // namespace plotvex
