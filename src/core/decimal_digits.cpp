// Decimal digits: exact integer arithmetic for singles, the standard conversion otherwise.
#include "core/decimal_digits.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/failures.h"

namespace plotvex {

int precisionOf(NumKind kind) {
  return kind == NumKind::Double ? 16 : 7;
}

namespace {

// The digits of a single are cut from its exact value: the 24-bit mantissa
// times 10^26 (87 bits) or times 2^100 needs up to 124 bits, more than any
// 64-bit integer holds, so these products use GCC's 128-bit integers.
using u128 = unsigned __int128;

constexpr std::array<u128, 39> kPowersOfTen = [] {
  std::array<u128, 39> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

u128 powerOfTen(int k) {
  return kPowersOfTen[static_cast<std::size_t>(k)];
}

constexpr std::array<std::uint64_t, 13> kSmallPowersOfTen = [] {
  std::array<std::uint64_t, 13> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// 10^k for k = -38 to 39, as doubles: where each decade starts.
const std::array<double, 78> kDecadeStarts = [] {
  std::array<double, 78> p{};
  for (int k = -38; k <= 39; ++k) p[static_cast<std::size_t>(k + 38)] = std::pow(10.0, k);
  return p;
}();

}  // namespace

// The 7 significant digits of a single, rounded half up on its exact binary
// value, by integer arithmetic: value = mantissa x 2^binaryExponent, and
// value x 10^s is cut to an integer of 7 digits with the remainder deciding.
// Returns false where the value lies outside the range this covers.
bool singleDigits(float value, std::uint32_t& digits, int& exponent, bool stripZeros) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const int biased = static_cast<int>((bits >> 23) & 0xff);
  if (biased == 0 || biased == 0xff) return false;  // subnormal, infinite or not a number
  const std::uint32_t mantissa = (bits & 0x7fffff) | 0x800000;
  const int binaryExponent = biased - 127 - 23;  // value = mantissa x 2^binaryExponent exactly
  if (binaryExponent < -100 || binaryExponent > 100) return false;
  // Power of ten of the leading digit: estimated from the binary exponent,
  // set right by one comparison; the loop corrects what is left.
  int lead = static_cast<int>(std::floor((binaryExponent + 23) * 0.30102999566398120));
  if (lead >= -38 && lead < 38) {
    const double v = static_cast<double>(value);
    if (v < kDecadeStarts[static_cast<std::size_t>(lead + 38)]) {
      --lead;
    } else if (v >= kDecadeStarts[static_cast<std::size_t>(lead + 39)]) {
      ++lead;
    }
  }
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int s = 6 - lead;  // value x 10^s has 7 digits before the point
    if (s > 26 || s < -30) return false;
    u128 quotient, remainder, divisor;
    if (s >= 0 && s <= 12 && binaryExponent < 0 && binaryExponent > -64) {
      // The mantissa times 10^12 still fits 64 bits: the common case of coordinates.
      const std::uint64_t scaled = mantissa * kSmallPowersOfTen[static_cast<std::size_t>(s)];
      const int shift = -binaryExponent;
      quotient = scaled >> shift;
      divisor = static_cast<u128>(1) << shift;
      remainder = scaled & ((std::uint64_t{1} << shift) - 1);
    } else if (s >= 0) {
      const u128 scaled = static_cast<u128>(mantissa) * powerOfTen(s);
      if (binaryExponent >= 0) {
        quotient = scaled << binaryExponent;
        remainder = 0;
        divisor = 1;
      } else {
        const int shift = -binaryExponent;
        quotient = scaled >> shift;
        divisor = static_cast<u128>(1) << shift;
        remainder = scaled & (divisor - 1);
      }
    } else {
      const u128 whole = binaryExponent >= 0 ? static_cast<u128>(mantissa) << binaryExponent : 0;
      if (binaryExponent < 0) return false;
      divisor = powerOfTen(-s);
      quotient = whole / divisor;
      remainder = whole % divisor;
    }
    if (quotient >= 10000000) {
      ++lead;
      continue;
    }
    if (quotient < 1000000) {
      --lead;
      continue;
    }
    std::uint32_t q = static_cast<std::uint32_t>(quotient);
    // A dropped part of one half or more rounds up.
    if (remainder != 0 && remainder >= divisor - remainder) ++q;
    int e = -s;
    if (q == 10000000) {
      q = 1000000;
      ++e;
    }
    while (stripZeros && q % 10 == 0) {
      q /= 10;
      ++e;
    }
    digits = q;
    exponent = e;
    return true;
  }
  return false;
}

Decimal toDecimal(Num n) {
  Decimal d;
  double v = n.value;
  if (!std::isfinite(v)) raise(Failure::Overflow);
  d.negative = v < 0;
  double magnitude = std::fabs(v);
  if (magnitude == 0) {
    d.digits[0] = '0';
    d.count = 1;
    return d;
  }
  if (n.kind == NumKind::Integer && magnitude < 1e15) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(magnitude));
    int len = static_cast<int>(r.ptr - buf);
    int count = len;
    while (count > 1 && buf[count - 1] == '0') --count;
    std::memcpy(d.digits, buf, static_cast<std::size_t>(count));
    d.count = count;
    d.exponent = len - count;
    return d;
  }
  if (n.kind == NumKind::Single) {
    std::uint32_t q = 0;
    int e = 0;
    if (singleDigits(static_cast<float>(magnitude), q, e)) {
      char buf[12];
      auto r = std::to_chars(buf, buf + sizeof buf, q);
      d.count = static_cast<int>(r.ptr - buf);
      std::memcpy(d.digits, buf, static_cast<std::size_t>(d.count));
      d.exponent = e;
      return d;
    }
  }
  // Eleven digits beyond the precision, so that rounding the decimal form
  // half up below sees the digit that decides, not a rounded one.
  const int precision = n.kind == NumKind::Integer ? 16 : precisionOf(n.kind);
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                         precision + 11);
  const char* e =
      static_cast<const char*>(std::memchr(buf, 'e', static_cast<std::size_t>(r.ptr - buf)));
  int exp10 = 0;
  std::from_chars(e[1] == '+' ? e + 2 : e + 1, r.ptr, exp10);
  char m[48];
  m[0] = buf[0];
  std::memcpy(m + 1, buf + 2, static_cast<std::size_t>(precision + 11));
  if (m[precision] >= '5') {
    int i = precision - 1;
    while (i >= 0 && m[i] == '9') m[i--] = '0';
    if (i >= 0) {
      ++m[i];
    } else {
      m[0] = '1';
      ++exp10;
    }
  }
  int count = precision;
  while (count > 1 && m[count - 1] == '0') --count;
  std::memcpy(d.digits, m, static_cast<std::size_t>(count));
  d.count = count;
  d.exponent = exp10 - (count - 1);
  return d;
}

}  // namespace plotvex
