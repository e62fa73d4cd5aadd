// The sixteen digits of a double by integer arithmetic against its expansion to 28 digits.
#include "core/decimal_digits.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/number_text.h"

namespace plotvex {
namespace {

// The 16 digits as the number text took them before: the expansion to 28
// significant digits, rounded half up at the 16th.
void referenceDigits(double magnitude, std::uint64_t& digits, int& exponent) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 27);
  *r.ptr = 0;
  std::string m = std::string(1, buf[0]) + std::string(buf + 2, 27);
  int exp10 = std::atoi(std::strchr(buf, 'e') + 1);
  std::uint64_t q = std::stoull(m.substr(0, 16));
  if (m[16] >= '5') ++q;
  if (q == 10000000000000000u) {
    q = 1000000000000000u;
    ++exp10;
  }
  digits = q;
  exponent = exp10 - 15;
}

void expectReferenceDigits(double magnitude, int& compared) {
  std::uint64_t digits = 0, want = 0;
  int exponent = 0, wantExponent = 0;
  if (!doubleDigits(magnitude, digits, exponent)) return;
  ++compared;
  referenceDigits(magnitude, want, wantExponent);
  ASSERT_EQ(digits, want) << magnitude;
  ASSERT_EQ(exponent, wantExponent) << magnitude;
}

TEST(DoubleDigits, GivesTheSixteenDigitsOfTheNumberText) {
  EXPECT_EQ(NumberString(Double(0.58576)), " .5857599999999999");
  EXPECT_EQ(NumberString(Double(13.0)), " 13");
  EXPECT_EQ(NumberString(Double(13000.0 / 25.4)), " 511.8110236220473");
  EXPECT_EQ(NumberString(Double(-0.1)), "-.1");
  EXPECT_EQ(NumberString(Double(1e-12)), " .000000000001");
  EXPECT_EQ(NumberString(Double(1.5e-13)), " .00000000000015");
  EXPECT_EQ(NumberString(Double(1.5e-17)), " 1.5D-17");
  EXPECT_EQ(PictureText("#######.#####", {Double(0.000005)}), "      0.00001");
  EXPECT_EQ(PictureText("#######.#####", {Double(-1234.567895)}), "  -1234.56790");
}

TEST(DoubleDigits, AgreeWithTheLongExpansion) {
  int compared = 0;
  // Powers of ten and their neighbours, where the leading digit changes.
  for (int k = -12; k <= 16; ++k) {
    const double p = std::pow(10.0, k);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300)}) {
      expectReferenceDigits(v, compared);
    }
  }
  // Values near a half at the 17th digit: n + 1/2 units of the 16th, and beside them.
  std::uint64_t state = 0x9e3779b97f4a7c15u;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 200000; ++i) {
    const int decade = static_cast<int>(next() % 20) - 8;
    const double unit = std::pow(10.0, decade - 15);
    const double q = static_cast<double>(1000000000000000u + next() % 9000000000000000u);
    const double v = (q + 0.5) * unit;
    expectReferenceDigits(v, compared);
    expectReferenceDigits(std::nextafter(v, 0.0), compared);
    expectReferenceDigits(std::nextafter(v, 1e300), compared);
  }
  // Random bit patterns over the whole range, and sums as the arcs form them.
  for (int i = 0; i < 300000; ++i) {
    expectReferenceDigits(std::fabs(std::bit_cast<double>(next())), compared);
    const float x = static_cast<float>(next() % 80000) / 10000.0f;
    const double offset = static_cast<double>(static_cast<int>(next() % 5000) - 2500) / 10000.0;
    expectReferenceDigits(std::fabs((x + 2.0 * offset) * 1000.0), compared);
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace plotvex
