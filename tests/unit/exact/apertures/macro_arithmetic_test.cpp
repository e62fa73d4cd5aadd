// Macro arithmetic: precedence, signs, parentheses, numbers, variables and the faults that end it.
#include "exact/apertures/macro_arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace plotvex::exact {
namespace {

// Checks macro arithmetic in its two steps: text is compiled to an expression, and the expression
// is then evaluated with a table of numbered variables. Both steps report failure as an empty
// optional with the reason in the caller's string. valueOf chains them and returns before
// evaluation when compiling failed, so the reason belongs to the step that stopped. The test of
// refused text calls the compiler directly, which pins those faults to the first step.
std::optional<double> valueOf(const std::string& text, const MacroVariables& variables,
                              std::string& error) {
  const std::optional<MacroExpression> e = compileExpression(text, error);
  if (!e) return std::nullopt;
  return evaluate(*e, variables, error);
}

TEST(MacroArithmeticTest, ExpressionsHaveTheirValues) {
  struct Case {
    std::string text;
    double want;
  };
  // Variable 12 makes "$12/4" come to 100 / 4 = 25 only if both digits are read. Numbers 7 and 0
  // stay out of the table, so their cases show that an unset variable counts as zero.
  const MacroVariables variables = {{1, 0.5}, {2, 3}, {3, -2}, {12, 100}};
  const std::vector<Case> cases = {
      {"2", 2},          {"0.5", 0.5},
      {".5", 0.5},       {"5.", 5},
      {"007.250", 7.25}, {"1+2x3", 7},   // x before +
      {"1+2X3", 7},                      // the capital X multiplies too
      {"2x3+1", 7},      {"10-4-3", 3},  // - runs from the left
      {"12/3/2", 2},                     // / runs from the left
      {"12/3x2", 8},                     // x and / alike, from the left
      {"1-2x3-4", -9},   {"(1+2)x3", 9},
      {"((2))", 2},      {"2x(3-(4-1))", 0},
      {"-2", -2},        {"+2", 2},
      {"--2", 2},        {"-+-2", 2},
      {"-2x3", -6},      {"2x-3", -6},  // a sign after an operator
      {"2--3", 5},       {"-(1+2)", -3},
      {"-$1", -0.5},     {"$1", 0.5},
      {"$2x$3", -6},     {"$12/4", 25},
      {"$1x2+$2/3", 2},  {"$7", 0},  // never set
      {"$0+1", 1},                   // never set either
      {"$07", 0},                    // a leading zero in the number
      {"1/3x3", 1},      {"0.0000001x10000000", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const std::optional<double> value = valueOf(c.text, variables, error);
    // This guards the dereference below. It also ends the whole test, so cases after a failing one
    // do not run.
    ASSERT_TRUE(value.has_value()) << error;
    EXPECT_NEAR(*value, c.want, 1e-12);
  }
}

TEST(MacroArithmeticTest, TextThatIsNoExpressionIsRefusedWithItsReason) {
  struct Case {
    std::string text;
    std::string reason;
  };
  // The variable numbers here start at 10000, one past the 9999 that is read in the last test. The
  // 400 nines exceed the largest double, about 1.8e308.
  const std::vector<Case> cases = {
      {"", "empty expression"},
      {"1+", "expression ends after an operator"},
      {"x2", "unexpected \"x\""},
      {"2x", "expression ends after an operator"},
      {"(1+2", "missing \")\""},
      {"1+2)", "unexpected \")\""},
      {"()", "unexpected \")\""},
      {".", "\".\" without digits"},
      {"1.2.3", "a number with two decimal points"},
      {"$", "bad variable after \"$\""},
      {"$a", "bad variable after \"$\""},
      {"$10000", "bad variable after \"$\""},
      {"$99999999999999999999", "bad variable after \"$\""},
      {"1e5", "unexpected \"e\""},
      {"nan", "unexpected \"n\""},
      {"2*3", "unexpected \"*\""},
      {"1,2", "unexpected \",\""},
      {std::string(400, '9'), "number too large"},
      {std::string(5000, '(') + "1" + std::string(5000, ')'), "parentheses nested too deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    std::string error;
    EXPECT_FALSE(compileExpression(c.text, error).has_value());
    EXPECT_EQ(error, c.reason);
  }
}

TEST(MacroArithmeticTest, NestingAndSignsUpToTheLimitAreRead) {
  std::string error;
  // 100 levels must pass and 5000 are refused above, so the limit may move between the two without
  // breaking a test.
  const std::string nested = std::string(100, '(') + "2" + std::string(100, ')');
  EXPECT_EQ(valueOf(nested, {}, error), 2.0) << error;
  // Signs are counted, not nested, so a long run of them is no fault.
  EXPECT_EQ(valueOf(std::string(10001, '-') + "2", {}, error), -2.0) << error;
  // A tiny number that underflows is zero, not a fault.
  EXPECT_EQ(valueOf("0." + std::string(400, '0') + "1", {}, error), 0.0) << error;
}

TEST(MacroArithmeticTest, DivisionByZeroAndValuesOutOfRangeEndTheEvaluation) {
  struct Case {
    std::string text;
    MacroVariables variables;
    std::string reason;
  };
  // Infinity and NaN come in through the variables, because the text has no spelling for them:
  // "nan" is refused as text.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // An unset $3 is zero, so "1/$3" is a division by zero. 1e308 x 10 overflows to infinity.
  const std::vector<Case> cases = {
      {"1/0", {}, "division by zero"},
      {"1/$3", {}, "division by zero"},
      {"1/(2-2)", {}, "division by zero"},
      {"$1x10", {{1, 1e308}}, "value out of range"},
      {"$1", {{1, inf}}, "value out of range"},
      {"$1x0", {{1, nan}}, "value out of range"},
      {"$1-$1", {{1, inf}}, "value out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(valueOf(c.text, c.variables, error).has_value());
    EXPECT_EQ(error, c.reason);
  }
}

TEST(MacroArithmeticTest, VariableNumbersAreReadFromTheirDigits) {
  // Reading starts at index 1, past the "$". Success leaves the position on the first character
  // after the digits, here 3 for the "=", and failure leaves it alone.
  std::size_t position = 1;
  EXPECT_EQ(readVariableNumber("$12=3", position), 12);
  EXPECT_EQ(position, 3u);
  position = 1;
  EXPECT_EQ(readVariableNumber("$=3", position), std::nullopt);
  EXPECT_EQ(position, 1u);
  position = 1;
  EXPECT_EQ(readVariableNumber("$9999", position), 9999);
}

}  // namespace
}  // namespace plotvex::exact
