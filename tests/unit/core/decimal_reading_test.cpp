// Decimals such as "0.02500" read by the short way agree with the standard reader.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/number_reading.h"
#include "core/number_text.h"

namespace plotvex {
namespace {

struct DecimalCase {
  const char* text;
  double value;
  std::size_t consumed;
};

TEST(DecimalReading, StopsWhereTheGeneralReadingStops) {
  const DecimalCase cases[] = {
      {"0.02500", 0.025, 7},
      {"-0.0300,", -0.03, 7},
      {"5.", 5, 2},
      {"-.5", -0.5, 3},
      {"1.2.3", 1.2, 3},
      {"1.5X", 1.5, 3},
      {"1.5E2", 150, 5},   // an exponent: the general reading
      {"1.5 2", 1.52, 5},  // a blank between digits: the general reading
      {"0.1234567890123456789", 0.1234567890123456789, 21},  // too many digits for the short way
      {"-0.0", -0.0, 4},
  };
  for (const auto& c : cases) {
    std::size_t consumed = 0;
    const double value = ReadNumber(c.text, &consumed);
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
    EXPECT_EQ(consumed, c.consumed) << c.text;
  }
}

// Random decimals of up to 15 digits, the point anywhere: the same double as
// the standard reader gives.
TEST(DecimalReading, AgreesWithTheStandardReader) {
  std::uint64_t state = 88172645463325252u;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 300000; ++i) {
    const int digits = 1 + static_cast<int>(next() % 14);
    std::string text;
    for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + next() % 10);
    text.insert(static_cast<std::size_t>(next() % (digits + 1)), ".");
    if (next() % 2) text.insert(0, "-");
    double expected = 0;
    std::from_chars(text.data() + (text[0] == '-'), text.data() + text.size(), expected);
    if (text[0] == '-') expected = -expected;
    ASSERT_EQ(ReadNumber(text), expected) << text;
  }
}

}  // namespace
}  // namespace plotvex
