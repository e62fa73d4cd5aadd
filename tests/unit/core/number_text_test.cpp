// Number strings, pictures and number reading, one line per case.
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/failures.h"
#include "core/number_reading.h"

namespace plotvex {
namespace {

// Numbers are turned into text by NumberString, PlainNumberText and PictureText, and text into
// numbers by ReadNumber. Single, Double and Int wrap a value as a Num, and that kind decides how
// many digits are kept and whether an exponent is marked E or D. Values too large to read or to
// fit 16 bits must raise RunTimeError with number 6. The last test checks the digits of singles
// against a longer expansion made by the standard library.
struct StringCase {
  Num value;
  const char* text;
};

// A value that is not negative has a blank in the place of the sign, and no zero stands before the
// point. A single stays in plain form while seven digits can hold it: 1E-7 is .0000001, but
// 1.2345E-4 would need eight decimals and takes an exponent. In the same way 1234567 stays plain
// and 12345678 becomes 1.234568E+07.
TEST(NumberString, FollowsTheDigitAndLayoutRules) {
  const StringCase cases[] = {
      {Single(0.0f), " 0"},
      {Single(0.5f), " .5"},
      {Single(-1.25f), "-1.25"},
      {Single(1000.0f), " 1000"},
      {Single(1e-7f), " .0000001"},
      {Single(1e-8f), " 1E-08"},
      {Single(1.2345e-4f), " 1.2345E-04"},
      {Single(12345678.0f), " 1.234568E+07"},
      {Single(1234567.0f), " 1234567"},
      {Single(0.01f), " .01"},
      {Single(0.1f), " .1"},
      {Single(1.0078125f), " 1.007813"},  // exact half at the 8th digit rounds up
      {Single(12.7f), " 12.7"},
      {Single(1e30f), " 1E+30"},
      {Single(-3e-30f), "-3E-30"},
      {Double(0.5), " .5"},
      {Double(13.0), " 13"},
      {Double(0.1), " .1"},
      {Double(1e17), " 1D+17"},
      {Double(1e-300), " 1D-300"},
      {Double(1.234), " 1.234"},
      {Double(0.58576), " .5857599999999999"},  // its 17th digit is a 4
      {Int(101), " 101"},
      {Int(-3), "-3"},
      {Int(0), " 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberString(c.value), c.text) << c.value.value;
}

// The added blank comes after the number; the one in front is the sign place of NumberString,
// which "-3 " fills with the minus.
TEST(PlainNumberText, AddsOneBlank) {
  EXPECT_EQ(PlainNumberText(Int(101)), " 101 ");
  EXPECT_EQ(PlainNumberText(Int(-3)), "-3 ");
  EXPECT_EQ(PlainNumberText(Single(0.5f)), " .5 ");
  EXPECT_EQ(PlainNumberText(Single(0.0f)), " 0 ");
  EXPECT_EQ(PlainNumberText(Single(0.25f)), " .25 ");
}

struct PictureCase {
  const char* picture;
  Num value;
  const char* text;
};

// A number wider than its field is written whole behind a "%", and the width is judged after
// rounding: in "##.#" 9.96 becomes 10.0 and fits, while 99.96 becomes 100.0 and overflows. A minus
// sign takes up a digit place, so -0.5 in "#.##" gives up its leading zero to fit as "-.50".
TEST(PictureText, FillsFields) {
  const PictureCase cases[] = {
      {"#######.#####", Single(12.7f), "     12.70000"},
      {"#######.#####", Single(-0.5f), "     -0.50000"},
      {"#######.#####", Single(0.25f), "      0.25000"},
      {"#######.#####", Single(0.0f), "      0.00000"},
      {"#######.#####", Single(0.000125f),
       "      0.00013"},  // the decimal form rounds, not the binary
      {"#######.#####", Single(-0.000001f), "      0.00000"},
      {"#######.#####", Single(511.81102f), "    511.81100"},
      {"####.#####", Double(13000.0 / 25.4), " 511.81102"},
      {"#.##", Single(-0.5f), "-.50"},
      {"####", Int(10), "  10"},
      {"#", Single(26.2f), "%26"},
      {"#", Single(9.6f), "%10"},
      {"D###", Int(11), "D 11"},
      {"Change size ###;", Single(0.2f), "Change size   0;"},
      {"; WirE  ###.##", Single(0.25f), "; WirE    0.25"},
      {"; WirE  ###.##", Single(-1.0f), "; WirE   -1.00"},
      {"###.#####", Single(-1234.5f), "%-1234.50000"},
      {"#####  ", Int(10), "   10  "},
      {"#######.#####", Single(12345.678f), "  12345.68000"},  // rounds at 7 digits first
      {"##.#", Single(9.96f), "10.0"},
      {"##.#", Single(99.96f), "%100.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(PictureText(c.picture, {c.value}), c.text) << c.picture;
}

TEST(PictureText, SeveralValuesFillFieldsLeftToRight) {
  EXPECT_EQ(PictureText("Circ 0 (#######.##### #######.#####) (#######.##### #######.#####);",
                        {Single(1), Single(2), Single(1.025f), Single(2)}),
            "Circ 0 (      1.00000       2.00000) (      1.02500       2.00000);");
  // After the last value the literal text up to the next field is written.
  EXPECT_EQ(PictureText("(#### ####) end", {Int(1)}), "(   1 ");
}

struct ReadCase {
  const char* text;
  double value;
};

// Reading skips blanks, tabs and line ends, even between digits, and stops at the first character
// that cannot continue the number; with no digits the result is 0. D marks an exponent as E does.
// "&H" starts a hexadecimal number and "&O" or a bare "&" an octal one, so "&17" is 8 + 7 = 15.
TEST(ReadNumber, ReadsWhatFitsAndStops) {
  const ReadCase cases[] = {
      {"12Y34", 12},
      {" 1 2 ", 12},
      {"", 0},
      {"2E3", 2000},
      {"2D3", 2000},
      {"-1500", -1500},
      {"+2500", 2500},
      {"&H1F", 31},
      {"&O17", 15},
      {"&17", 15},
      {"1.5", 1.5},
      {".5", 0.5},
      {"5.", 5},
      {"abc", 0},
      {"1E", 1},
      {"3*", 3},
      {"0.0100*%", 0.01},
      {"-", 0},
      {"1.08239X$1", 1.08239},
      {"2e-3", 0.002},
      {"\t7\r\n", 7},
      {"0010", 10},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.value) << c.text;
}

TEST(ReadNumber, ReportsHowMuchItTook) {
  std::size_t consumed = 0;
  // The count covers skipped blanks as well as digits: " 1 2" yields 12 but takes four characters.
  ReadNumber("12abc", &consumed);
  EXPECT_EQ(consumed, 2u);
  ReadNumber(" 1 2", &consumed);
  EXPECT_EQ(consumed, 4u);
}

TEST(ReadNumber, TooLargeIsOverflowTooSmallIsZero) {
  std::string big(400, '9');
  try {
    ReadNumber(big);
    // Reached only when ReadNumber returns normally, so a missing exception fails the test.
    FAIL();
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, 6);
  }
  EXPECT_EQ(ReadNumber("1E-999"), 0);
  EXPECT_EQ(ReadNumber("0." + std::string(400, '0') + "1"), 0);
}

// The range is checked on the rounded value: 32767.4 rounds to 32767 and fits, while 32767.5 goes
// to the even 32768 and is refused.
TEST(Rounding, HalvesGoToEvenAndInt16IsChecked) {
  EXPECT_EQ(roundToInt16(2.5), 2);
  EXPECT_EQ(roundToInt16(3.5), 4);
  EXPECT_EQ(roundToInt16(-2.5), -2);
  EXPECT_EQ(roundToInt16(32767.4), 32767);
  for (double v : {32767.5, -32768.6, 99999.0, 1e30}) {
    try {
      roundToInt16(v);
      FAIL() << v;
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number, 6);
    }
  }
}

}  // namespace
}  // namespace plotvex

namespace plotvex {
namespace {

// The 7 digits of a single by integer arithmetic agree with its decimal
// expansion read to 18 digits and rounded half up.
TEST(NumberString, SinglesAgreeWithTheirLongDecimalForm) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::uint32_t state = 12345;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return state;
  };
  for (int i = 0; i < 200000; ++i) {
    float value =
        std::bit_cast<float>((next() & 0x3fffffffu) | 0x10000000u);  // about 1e-29 to 1e19
    if (!std::isfinite(value)) continue;
    char buf[64];
    // Widening a float to double is exact, so these 18 digits belong to the single itself.
    // to_chars writes no terminator, and strchr and atoi below need one.
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value),
                           std::chars_format::scientific, 17);
    *r.ptr = 0;
    // buf: d.ddddddddddddddddde+XX; round half up at 7 digits.
    std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 17);
    int exp10 = std::atoi(std::strchr(buf, 'e') + 1);
    std::string kept = digits.substr(0, 7);
    if (digits[7] >= '5') {
      // The carry runs left through the nines: 1999999 followed by a 5 becomes 2000000. If all
      // seven are nines, k ends at -1 and the number becomes 1000000 with the exponent one higher.
      int k = 6;
      while (k >= 0 && kept[k] == '9') kept[k--] = '0';
      if (k >= 0) {
        ++kept[k];
      } else {
        kept = "1000000";
        ++exp10;
      }
    }
    std::string expected =
        std::string(1, kept[0]) + "." + kept.substr(1) + "e" + std::to_string(exp10);
    // Both texts are read back by strtod, so differences of layout do not matter: " .5" and
    // "5.000000e-1" give the same double.
    double reread = std::strtod(expected.c_str(), nullptr);
    std::string text = NumberString(Single(value));
    std::size_t mark = text.find_first_of("ED");
    // strtod does not know D as an exponent mark, so either letter is replaced by "e" before
    // reading.
    if (mark != std::string::npos) text[mark] = 'e';
    double shown = std::strtod(text.c_str(), nullptr);
    ASSERT_EQ(shown, reread) << text << " for " << expected;
  }
}

}  // namespace
}  // namespace plotvex
