// The arithmetic of aperture macros: "$1x2+0.5" read once, worked out for each %AD.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plotvex::exact {

// An expression in the order it is worked out (postfix): "1+$2x3" is
// 1, $2, 3, multiply, add.
struct MacroExpression {
  enum class Op : std::uint8_t { number, variable, add, subtract, multiply, divide, negate };
  struct Step {
    Op op = Op::number;
    double number = 0;  // Op::number
    int variable = 0;   // Op::variable: 2 for "$2"
  };
  std::vector<Step> steps;
};

// The variables of one expansion: $1 upwards from the %AD parameters, then
// the macro's own definitions. A variable never set is 0.
using MacroVariables = std::map<int, double>;

// The highest variable number read: "$10000" is refused, not wrapped.
inline constexpr int kMostMacroVariable = 9999;

// Reads "$1x2+0.5" (blanks already taken out): numbers such as "2", "0.5",
// ".5" and "5."; $n; + - x X / with x and / binding first; unary minus and
// plus; parentheses. Returns nothing with the reason when the text is not
// an expression.
std::optional<MacroExpression> compileExpression(std::string_view text, std::string& error);

// The value, or nothing with the reason: a division by zero, or a value too
// large to be a number ("1/0.0000001" is fine; $1 of 1e308 times 10 is not).
std::optional<double> evaluate(const MacroExpression& expression, const MacroVariables& variables,
                               std::string& error);

// "$12" at `text` gives 12 and moves `position` past it; nothing when the
// digits are missing or the number is above kMostMacroVariable.
std::optional<int> readVariableNumber(std::string_view text, std::size_t& position);

}  // namespace plotvex::exact
