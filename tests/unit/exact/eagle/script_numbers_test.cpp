// Script numbers: five decimals at most, no trailing zeros, no "-0", mil for inch files.
#include "exact/eagle/script_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace plotvex::exact::script {
namespace {

struct NumberCase {
  double value;
  const char* text;
};

TEST(ScriptNumbers, RoundsToFiveDecimalsWithoutTrailingZeros) {
  const NumberCase cases[] = {
      {0, "0"},
      {12.7, "12.7"},
      {12.70000, "12.7"},
      {100, "100"},
      {-3.5, "-3.5"},
      {0.1 + 0.2, "0.3"},
      {1.23456789, "1.23457"},
      {1.00001, "1.00001"},
      {0.00001, "0.00001"},
      {0.000006, "0.00001"},
      {0.000004, "0"},
      {-0.000004, "0"},  // not "-0"
      {-0.000006, "-0.00001"},
      {-0.5, "-0.5"},
      {999.999996, "1000"},
      {-999.999996, "-1000"},
      {123456789.12345, "123456789.12345"},
      {1e12, "1000000000"},  // held at a billion units
      {-1e12, "-1000000000"},
      {std::numeric_limits<double>::quiet_NaN(), "0"},
      {std::numeric_limits<double>::infinity(), "1000000000"},
  };
  for (const NumberCase& c : cases) {
    std::string text;
    appendScriptNumber(text, c.value);
    EXPECT_EQ(text, c.text) << "for " << c.value;
  }
}

TEST(ScriptNumbers, FixedValuesNearZeroKeepTheirSign) {
  const std::pair<Fixed, const char*> cases[] = {
      {1, "0.00001"}, {-1, "-0.00001"}, {-100000, "-1"}, {99999, "0.99999"}, {-50, "-0.0005"}};
  for (const auto& [value, expected] : cases) {
    std::string text;
    appendFixed(text, value);
    EXPECT_EQ(text, expected);
  }
}

// The rounding to the fixed step is half away from zero, as llround rounds:
// on the halves, a hair either side of them, and on values of every size.
TEST(ScriptNumbers, FixedStepRoundsAsLlroundDoes) {
  std::vector<double> values;
  for (const double half : {0.5, 1.5, 2.5, 12345.5, 4503599627370495.5 / 1e5}) {
    for (const double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)}) {
      values.push_back(v / 1e5);
      values.push_back(-v / 1e5);
    }
  }
  for (const double v : {0.0, -0.0, 0.49999999999999994, 1e-5, 2.5e-5, 3.5e-5, 0.000015, 1e9}) {
    values.push_back(v);
    values.push_back(-v);
  }
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> anywhere(-1e9, 1e9), near(-100, 100);
  for (int k = 0; k < 100000; ++k) {
    values.push_back(anywhere(random));
    values.push_back(near(random));
    values.push_back(std::round(near(random) * 1e5) / 1e5 + 0.5e-5);
  }
  for (const double v : values) {
    EXPECT_EQ(toFixed(v), static_cast<Fixed>(std::llround(v * kFixedSteps))) << "for " << v;
  }
}

// The text of a fixed value worked out the plain way: the whole units, the
// five places, then the trailing zeros and a bare point dropped.
std::string plainFixedText(Fixed value) {
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string places = std::to_string(magnitude % 100000);
  places.insert(0, 5 - places.size(), '0');
  std::string text = (value < 0 ? "-" : "") + std::to_string(magnitude / 100000) + "." + places;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

TEST(ScriptNumbers, FixedTextMatchesThePlainWayForEveryLength) {
  std::vector<Fixed> values;
  for (Fixed v = -300000; v <= 300000; ++v) values.push_back(v);
  Fixed power = 1;
  for (int digits = 0; digits < 19; ++digits) {
    if (digits > 0) power *= 10;  // up to 10^18, the largest power that fits
    // 99999 times a power of ten, where the product still fits.
    const Fixed step = power / 10 + 1;
    const Fixed nines = step <= std::numeric_limits<Fixed>::max() / 99999 ? 99999 * step : power;
    for (const Fixed near : {power - 1, power, power + 1, 5 * power, nines}) {
      values.push_back(near);
      values.push_back(-near);
    }
  }
  values.push_back(std::numeric_limits<Fixed>::max());
  values.push_back(std::numeric_limits<Fixed>::min());
  std::mt19937_64 random(11);
  for (int k = 0; k < 100000; ++k) values.push_back(static_cast<Fixed>(random() >> (k % 50)));
  for (const Fixed v : values) {
    std::string text;
    appendFixed(text, v);
    ASSERT_EQ(text, plainFixedText(v)) << "for " << v;
  }
}

TEST(ScriptNumbers, InchFilesAreWrittenInMil) {
  const double perMm = scriptUnitsPerMillimetre(Unit::inch);
  std::string text;
  appendPoint(text, toFixedPoint({25.4, -0.0254}, perMm));
  EXPECT_EQ(text, "(1000 -1)");
  text.clear();
  appendPoint(text, toFixedPoint({25.4, -0.0254}, scriptUnitsPerMillimetre(Unit::millimetre)));
  EXPECT_EQ(text, "(25.4 -0.0254)");
}

TEST(ScriptNumbers, PointsEqualInTextAreEqualAsFixedPoints) {
  const double perMm = scriptUnitsPerMillimetre(Unit::inch);
  // 0.1 mm and 0.1 mm less 1e-9 mm both write "3.93701".
  EXPECT_EQ(toFixedPoint({0.1, 0}, perMm), toFixedPoint({0.1 - 1e-9, 0}, perMm));
  EXPECT_NE(toFixedPoint({0.1, 0}, perMm), toFixedPoint({0.1 + 1e-6, 0}, perMm));
}

}  // namespace
}  // namespace plotvex::exact::script
