// The field "#######.#####" of a single, by exact arithmetic, and a cache of the last fields.
#include "core/coordinate_field.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/decimal_digits.h"

namespace plotvex {

namespace {

constexpr int kPlacesBefore = 7;
constexpr int kDecimals = 5;
constexpr int kSignificantDigits = 7;
constexpr std::uint32_t kLowestSeven = 1000000;   // 10^6, the smallest 7-digit number
constexpr std::uint32_t kBeyondSeven = 10000000;  // 10^7

// The largest scale this covers: a single's 24-bit significand times 5^12 is
// below 2^53, so value x 10^s (and twice it) is an exact double for every s up to 12.
constexpr int kLargestScale = 12;

// The binary exponents written here: from 2^-18 (about 3.8E-06, where the
// scale is 12) to below 2^24; from 10^7 on the field overflows anyway.
constexpr int kSmallestExponent = -18;
constexpr int kLargestExponent = 23;

constexpr std::array<double, kLargestScale + 1> kScales = [] {
  std::array<double, kLargestScale + 1> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

constexpr std::array<std::uint32_t, kDecimals + 1> kPowersOfTen{1, 10, 100, 1000, 10000, 100000};

// "00" "01" ... "99": two digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    t[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

}  // namespace

bool writeCoordinateField(char* out, float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const std::uint32_t magnitudeBits = bits & 0x7fffffffu;
  // 2^e2 <= |value| < 2^(e2 + 1) for normal values.
  const int e2 = static_cast<int>(magnitudeBits >> 23) - 127;
  if (e2 < kSmallestExponent) {
    // Below 2^-18, under half of the last decimal: zero, subnormals and
    // "-0.000001" are all "      0.00000", without a sign.
    std::memcpy(out, "      0.00000", kCoordinateFieldWidth);
    return true;
  }
  if (e2 > kLargestExponent) return false;  // 2^24 and beyond, infinities and NaN
  // The power of ten of the leading digit is floor(e2 log10 2) or one more;
  // 1233 / 4096 is log10 2 closely enough for this range of e2.
  const int lead = (e2 * 1233) >> 12;
  int s = kSignificantDigits - 1 - lead;  // |value| x 10^s has seven digits before the point
  if (s < 0 || s > kLargestScale) return false;
  const double magnitude = std::fabs(static_cast<double>(value));
  double scaled = magnitude * kScales[static_cast<std::size_t>(s)];  // exact
  if (scaled >= kBeyondSeven) {
    if (--s < 0) return false;
    scaled = magnitude * kScales[static_cast<std::size_t>(s)];
  } else if (scaled < kLowestSeven) {
    if (++s > kLargestScale) return false;
    scaled = magnitude * kScales[static_cast<std::size_t>(s)];
  }
  // 12.7f is 12.6999998092651... x 10^5 = 1269999.98092651: the dropped part
  // is one half or more, so the seven digits are 1270000. Twice the scaled
  // value is exact too, and its whole part ends in the dropped part's first
  // binary digit: adding one and halving rounds half up without a branch.
  // (Through a signed integer: a double to unsigned 64 bits is slow.)
  auto q = static_cast<std::uint32_t>((static_cast<std::int64_t>(scaled * 2) + 1) >> 1);
  if (q == kBeyondSeven) {
    q = kLowestSeven;
    if (--s < 0) return false;
  }
  // The seven digits times 10^(5 - s) are the field's digits without the point:
  // 1270000 at s = 5 is 1270000, "12.70000"; 1234565 at s = 7 rounds to 12346.
  std::uint32_t r = 0;
  std::uint32_t whole = 0;
  if (s <= kDecimals) {
    // Up to seven digits before the point, none dropped.
    const std::uint32_t factor = kPowersOfTen[static_cast<std::size_t>(kDecimals - s)];
    whole = q / kPowersOfTen[static_cast<std::size_t>(s)];
    r = (q % kPowersOfTen[static_cast<std::size_t>(s)]) * factor;
  } else {
    r = static_cast<std::uint32_t>(dropDigitsRounding(q, s - kDecimals));
    whole = r / kPowersOfTen[kDecimals];
    r %= kPowersOfTen[kDecimals];
  }
  // A value that rounds to zero shows no sign: -0.000001 is "      0.00000".
  const bool minus = negative && (whole != 0 || r != 0);
  // The places before the point, right-aligned: the digits of whole ("0" for none).
  std::memset(out, ' ', kPlacesBefore);
  char* p = out + kPlacesBefore;
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (minus) {
    if (p == out) return false;  // "-1234567" needs eight places: the field overflows
    *--p = '-';
  }
  // Five decimals: one digit, then two pairs.
  out[kPlacesBefore] = '.';
  char* d = out + kPlacesBefore + 1;
  d[0] = static_cast<char>('0' + r / 10000);
  const std::uint32_t low = r % 10000;
  std::memcpy(d + 1, &kDigitPairs[2 * (low / 100)], 2);
  std::memcpy(d + 3, &kDigitPairs[2 * (low % 100)], 2);
  return true;
}

// Every entry starts as the field of +0.
CoordinateFieldCache::CoordinateFieldCache() {
  for (Entry& e : entries_) {
    e.bits = 0;
    std::memcpy(e.text, "      0.00000", kCoordinateFieldWidth);
  }
}

bool CoordinateFieldCache::write(char* out, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  // The top 8 bits of a multiplicative hash choose one of the 256 entries.
  Entry& e = entries_[(bits * 0x9e3779b1u) >> 24];
  if (e.bits == bits) {
    std::memcpy(out, e.text, kCoordinateFieldWidth);
    return true;
  }
  if (!writeCoordinateField(out, value)) return false;
  e.bits = bits;
  std::memcpy(e.text, out, kCoordinateFieldWidth);
  return true;
}

}  // namespace plotvex
