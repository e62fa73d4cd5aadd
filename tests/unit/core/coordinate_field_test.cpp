// The direct coordinate field against the general picture path, value by value.
#include "core/coordinate_field.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/number_text.h"

namespace plotvex {
namespace {

std::string generalField(float value) {
  std::string s;
  appendFieldText(s, Single(value), 7, 5);
  return s;
}

// Compares both ways for one value; where the direct way declines, the value
// must be one it is documented to leave to the general path.
void expectSameField(float value, int& written) {
  char field[kCoordinateFieldWidth];
  if (!std::isfinite(value)) {
    // The general path raises "Overflow" for these.
    EXPECT_FALSE(writeCoordinateField(field, value)) << value;
    return;
  }
  const std::string general = generalField(value);
  if (!writeCoordinateField(field, value)) {
    EXPECT_TRUE(std::fabs(value) >= 1e7f || general[0] == '%')
        << "declined " << value << " -> " << general;
    return;
  }
  ++written;
  ASSERT_EQ(std::string(field, kCoordinateFieldWidth), general)
      << "value " << value << " bits " << std::bit_cast<std::uint32_t>(value);
}

void expectSameFieldAround(float value, int& written) {
  expectSameField(value, written);
  expectSameField(-value, written);
  expectSameField(std::nextafter(value, 0.0f), written);
  expectSameField(std::nextafter(value, std::numeric_limits<float>::infinity()), written);
}

struct FieldCase {
  float value;
  const char* text;
};

TEST(CoordinateField, WritesThePictureField) {
  const FieldCase cases[] = {
      {12.7f, "     12.70000"},      {-0.5f, "     -0.50000"},
      {0.0f, "      0.00000"},       {-0.0f, "      0.00000"},
      {0.000125f, "      0.00013"},   // seven digits 1250000 first: the half rounds up
      {-0.000001f, "      0.00000"},  // rounds to zero: no sign
      {-0.000005f, "     -0.00001"}, {1e-7f, "      0.00000"},
      {-3e-6f, "      0.00000"},     {std::numeric_limits<float>::denorm_min(), "      0.00000"},
      {12345.678f, "  12345.68000"},  // seven digits first, then five decimals
      {9999999.0f, "9999999.00000"}, {-999999.0f, "-999999.00000"},
      {1.0078125f, "      1.00781"},  // 1.007813 at seven digits, then 1.00781
      {2.0000050f, "      2.00001"}, {8000.0f, "   8000.00000"},
  };
  for (const auto& c : cases) {
    char field[kCoordinateFieldWidth];
    ASSERT_TRUE(writeCoordinateField(field, c.value)) << c.value;
    EXPECT_EQ(std::string(field, kCoordinateFieldWidth), c.text) << c.value;
    EXPECT_EQ(generalField(c.value), c.text) << c.value;
  }
}

TEST(CoordinateField, LeavesOverflowsAndFarValuesToTheGeneralPath) {
  char field[kCoordinateFieldWidth];
  for (float value :
       {-1234567.0f, -9999999.0f, 1e7f, -1e7f, 3e9f, std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_FALSE(writeCoordinateField(field, value)) << value;
  }
}

// Where the seven digits or the five decimals are decided: powers of ten,
// the floats nearest to a half at either rounding, the exact binary halves.
TEST(CoordinateField, AgreesOnRoundingBoundaries) {
  int written = 0;
  for (int k = -7; k <= 7; ++k)
    expectSameFieldAround(static_cast<float>(std::pow(10.0, k)), written);
  for (int k = -24; k <= 23; ++k) expectSameFieldAround(std::ldexp(1.0f, k), written);
  // Halves at the fifth decimal: n + 0.5 in units of 10^-5.
  for (std::int64_t n = 0; n < 2000000; n += 7) {
    expectSameFieldAround(static_cast<float>((static_cast<double>(n) + 0.5) / 1e5), written);
  }
  // Halves at the seventh significant digit, in every decade from 1E-06 up.
  for (int decade = -6; decade <= 6; ++decade) {
    const double unit = std::pow(10.0, decade - 6);
    for (std::int64_t q = 1000000; q < 10000000; q += 997) {
      expectSameFieldAround(static_cast<float>((static_cast<double>(q) + 0.5) * unit), written);
    }
    expectSameFieldAround(static_cast<float>(9999999.5 * unit), written);
  }
  // Exact binary halves: k/2^m, whose decimal form ends in 5.
  for (int m = 1; m <= 24; ++m) {
    for (int k = 1; k < 4096; k += 2)
      expectSameFieldAround(std::ldexp(static_cast<float>(k), -m), written);
  }
  EXPECT_GT(written, 0);
}

// Every coordinate of a "%FSLAX24Y24*%" file on a board up to 95 mm, as the
// reader decodes it (the integer over 10^4, to single) and the writer scales
// it: times 1000 to mil for an inch file, times 1 for a millimetre file.
TEST(CoordinateField, AgreesOnEveryFourDecimalCoordinate) {
  int written = 0;
  for (std::int32_t n = -1000000; n <= 1000000; ++n) {
    const float decoded = static_cast<float>(static_cast<double>(n) / 10000.0);
    expectSameField(decoded * 1000.0f, written);
    expectSameField(decoded, written);
  }
  EXPECT_GT(written, 0);
}

// Every 61st float of both signs from 2^-21 to 2^24, and random bit patterns.
TEST(CoordinateField, AgreesAcrossTheRange) {
  int written = 0;
  const std::uint32_t first = std::bit_cast<std::uint32_t>(std::ldexp(1.0f, -21));
  const std::uint32_t last = std::bit_cast<std::uint32_t>(std::ldexp(1.0f, 24));
  for (std::uint32_t bits = first; bits <= last; bits += 61 * 1024 + 1) {
    for (std::uint32_t low = 0; low < 8; ++low) {
      const float value = std::bit_cast<float>(bits + low);
      expectSameField(value, written);
      expectSameField(-value, written);
    }
  }
  std::uint32_t state = 2463534242u;
  for (int i = 0; i < 1000000; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    expectSameField(std::bit_cast<float>(state), written);
  }
  EXPECT_GT(written, 0);
}

}  // namespace
}  // namespace plotvex

namespace plotvex {
namespace {

// The cache gives the bytes of the direct writer, on values that come back
// (hits), values that share an entry (replacements), zero and the declined ones.
TEST(CoordinateFieldCache, GivesTheBytesOfTheDirectWriter) {
  CoordinateFieldCache cache;
  std::uint32_t state = 12345u;
  std::vector<float> recent;
  for (int i = 0; i < 400000; ++i) {
    state = state * 1664525u + 1013904223u;
    float value;
    if (!recent.empty() && state % 3 == 0) {
      value = recent[(state >> 8) % recent.size()];  // one written a little before
    } else {
      value =
          static_cast<float>(static_cast<int>(state >> 9) % 160000 - 80000) / 10000.0f * 1000.0f;
      recent.push_back(value);
      if (recent.size() > 8) recent.erase(recent.begin());
    }
    if (i % 1000 == 0) value = i % 2000 == 0 ? 0.0f : -0.0f;
    if (i % 1777 == 0) value = 3e9f;  // declined by both
    char direct[kCoordinateFieldWidth], cached[kCoordinateFieldWidth];
    const bool written = writeCoordinateField(direct, value);
    ASSERT_EQ(cache.write(cached, value), written) << value;
    if (written) {
      ASSERT_EQ(std::string(cached, kCoordinateFieldWidth),
                std::string(direct, kCoordinateFieldWidth))
          << value;
    }
  }
}

// Neighbouring floats differ in their last bits only, and some of them share
// an entry: each must still get its own field.
TEST(CoordinateFieldCache, TellsNeighbouringValuesApart) {
  CoordinateFieldCache cache;
  for (float base : {3470.6f, -12.7f, 0.5f, 7999.9f}) {
    for (int pass = 0; pass < 3; ++pass) {
      float value = base;
      for (int step = 0; step < 512; ++step) {
        char direct[kCoordinateFieldWidth], cached[kCoordinateFieldWidth];
        ASSERT_TRUE(writeCoordinateField(direct, value));
        ASSERT_TRUE(cache.write(cached, value));
        ASSERT_EQ(std::string(cached, kCoordinateFieldWidth),
                  std::string(direct, kCoordinateFieldWidth))
            << value;
        value = std::nextafter(value, pass == 1 ? -1e9f : 1e9f);
      }
    }
  }
}

}  // namespace
}  // namespace plotvex
