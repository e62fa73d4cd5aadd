// The coordinate format: %FS fields, coordinates of every length under both zero omissions,
// numbers.
#include "exact/gerber/coordinate_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace plotvex::exact {
namespace {

struct FormatCase {
  const char* text;
  ZeroOmission zeros;
  bool incremental;
  AxisDigits x;
  AxisDigits y;
};

TEST(ReaderCoordinateFormat, ReadsTheFieldsOfFs) {
  const std::vector<FormatCase> cases{
      {"LAX24Y35", ZeroOmission::leading, false, {2, 4}, {3, 5}},
      {"TIX23Y42", ZeroOmission::trailing, true, {2, 3}, {4, 2}},
      {"LAN2X34Y34D2M2", ZeroOmission::leading, false, {3, 4}, {3, 4}},
      {"LAX66Y66", ZeroOmission::leading, false, {6, 6}, {6, 6}},
      {"lax24y35", ZeroOmission::leading, false, {2, 4}, {3, 5}},
      {"LAX25", ZeroOmission::leading, false, {2, 5}, {2, 5}},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto format = parseFormat(c.text);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->zeros, c.zeros);
    EXPECT_EQ(format->incremental, c.incremental);
    EXPECT_EQ(format->x.integer, c.x.integer);
    EXPECT_EQ(format->x.decimal, c.x.decimal);
    EXPECT_EQ(format->y.integer, c.y.integer);
    EXPECT_EQ(format->y.decimal, c.y.decimal);
  }
}

TEST(ReaderCoordinateFormat, RefusesWhatIsNoFormat) {
  // Each axis needs two digits, so X2 alone is refused, and X00 is refused because it leaves no
  // digits to read.
  for (const char* text : {"", "LA", "LAX2Y24", "LAXAB", "LAQ24", "LAX00"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parseFormat(text));
  }
}

// An empty value means the digits must be refused.
struct ValueCase {
  std::string digits;
  AxisDigits axis;
  ZeroOmission zeros;
  std::optional<double> value;
};

TEST(ReaderCoordinateFormat, ReadsCoordinatesOfEveryLength) {
  const auto leading = ZeroOmission::leading;
  const auto trailing = ZeroOmission::trailing;
  // With leading zeros omitted the decimals count from the right: 12 in 2.4 is 12 / 10000 =
  // 0.0012. With trailing zeros omitted the digits fill from the left: 12 in 3.5 is 120, and a
  // seventh digit in 2.4 is one more decimal, 12.34567. A written point overrides the format.
  // Length alone is no fault: 28 characters of mostly leading zeros are read, while 19 significant
  // digits are refused.
  const std::vector<ValueCase> cases{
      {"123456", {2, 4}, leading, 12.3456},
      {"12", {2, 4}, leading, 0.0012},
      {"-12", {2, 4}, leading, -0.0012},
      {"+000012", {2, 4}, leading, 0.0012},
      {"0", {2, 4}, leading, 0},
      {"12", {3, 5}, leading, 0.00012},
      {"12", {2, 4}, trailing, 12},
      {"12", {3, 5}, trailing, 120},
      {"-0012", {2, 4}, trailing, -0.12},
      {"123456", {2, 4}, trailing, 12.3456},
      {"1234567", {2, 4}, trailing, 12.34567},
      {"1.25", {2, 4}, leading, 1.25},
      {"-.5", {2, 4}, trailing, -0.5},
      {"0000000000000000000000000012", {2, 4}, leading, 0.0012},
      {"", {2, 4}, leading, std::nullopt},
      {"-", {2, 4}, leading, std::nullopt},
      {"1234567890123456789", {2, 4}, leading, std::nullopt},
      {std::string(400, '9'), {2, 4}, leading, std::nullopt},
  };
  for (const ValueCase& c : cases) {
    // Cuts the 400-digit case to a readable length in the trace.
    SCOPED_TRACE(c.digits.substr(0, 30));
    const auto value = coordinateValue(c.digits, c.axis, c.zeros);
    // Both must hold a value or both be empty, so the expected value can be read whenever the
    // result has one.
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (value) {
      EXPECT_NEAR(*value, *c.value, 1e-12);
    }
  }
}

TEST(ReaderCoordinateFormat, ReadsDecimalsAsExtendedCommandsWriteThem) {
  EXPECT_EQ(parseDecimal("0.5"), 0.5);
  EXPECT_EQ(parseDecimal("-.25"), -0.25);
  EXPECT_EQ(parseDecimal("+3"), 3);
  EXPECT_EQ(parseDecimal("2."), 2);
  // Exponents, hexadecimal, inf and nan are forms the C library's strtod would take; here they are
  // refused, as are blanks, doubled signs and a point or sign without digits.
  for (const char* bad : {"", ".", "-", "1e5", "inf", "nan", "1..2", "0x10", "1 2", "--1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parseDecimal(bad));
  }
}

TEST(ReaderCoordinateFormat, InchesAreMillimetresTimes25point4) {
  EXPECT_EQ(millimetresPer(Unit::inch), 25.4);
  EXPECT_EQ(millimetresPer(Unit::millimetre), 1.0);
}

}  // namespace
}  // namespace plotvex::exact
