// The arithmetic of aperture macros: reading expressions into postfix steps and working them out.
#include "exact/apertures/macro_arithmetic.h"

#include <charconv>
#include <cmath>

namespace plotvex::exact {

namespace {

// "((((...1))))" thousands deep is refused before the reader's stack runs out.
constexpr int kDeepestNesting = 100;

using Op = MacroExpression::Op;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Recursive descent over the grammar
//   sum     = product { ("+" | "-") product }
//   product = signed { ("x" | "X" | "/") signed }
//   signed  = { "+" | "-" } operand
//   operand = number | "$" digits | "(" sum ")"
// Each rule appends its steps; the first fault ends the reading.
class ExpressionReader {
 public:
  // Both the text and the error string belong to the caller and must outlive the reader. The error
  // must come in empty, because read() takes any text in it as a fault.
  ExpressionReader(std::string_view text, std::string& error) : text_(text), error_(error) {}

  // A sum that ends before the text does is a fault as well: "1)" reads the 1 and then reports the
  // parenthesis. When sum itself fails, the reason is already recorded.
  std::optional<MacroExpression> read() {
    if (text_.empty()) {
      fail("empty expression");
    } else if (sum(0) && position_ != text_.size()) {
      fail(std::string("unexpected \"") + text_[position_] + "\"");
    }
    if (!error_.empty()) return std::nullopt;
    return expression_;
  }

 private:
  // Keeps the first reason given, and returns false so that a rule can record its fault and give
  // up in one statement.
  bool fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason);
    return false;
  }

  bool at(char c) const { return position_ < text_.size() && text_[position_] == c; }

  void emit(Op op) { expression_.steps.push_back({op, 0, 0}); }

  // Emitting each operator right after its right operand makes equal operators work from the left:
  // "5-2-1" becomes 5 2 - 1 -, which is 2.
  bool sum(int depth) {
    if (!product(depth)) return false;
    while (at('+') || at('-')) {
      const Op op = text_[position_++] == '+' ? Op::add : Op::subtract;
      if (!product(depth)) return false;
      emit(op);
    }
    return true;
  }

  // Being read inside sum, a product is complete before any "+" around it: "1+2x3" becomes 1 2 3 x
  // +, which is 7. "x" and "/" rank equally, so "8/2x4" is 16.
  bool product(int depth) {
    if (!signedOperand(depth)) return false;
    while (at('x') || at('X') || at('/')) {
      const Op op = text_[position_++] == '/' ? Op::divide : Op::multiply;
      if (!signedOperand(depth)) return false;
      emit(op);
    }
    return true;
  }

  // "--1" is 1 and "-+-$1" is $1: the signs are counted, not nested.
  bool signedOperand(int depth) {
    bool negative = false;
    while (at('+') || at('-')) {
      if (text_[position_++] == '-') negative = !negative;
    }
    if (!operand(depth)) return false;
    // Follows the operand's own steps, so the sign covers a whole parenthesis: "-(1+2)" is -3.
    if (negative) emit(Op::negate);
    return true;
  }

  bool operand(int depth) {
    if (position_ >= text_.size()) return fail("expression ends after an operator");
    const char c = text_[position_];
    if (c == '(') {
      // depth is the number of parentheses already open, so 100 may nest and the 101st is refused.
      if (depth >= kDeepestNesting) return fail("parentheses nested too deep");
      ++position_;
      if (!sum(depth + 1)) return false;
      if (!at(')')) return fail("missing \")\"");
      ++position_;
      return true;
    }
    if (c == '$') {
      ++position_;
      const std::optional<int> n = readVariableNumber(text_, position_);
      if (!n) return fail("bad variable after \"$\"");
      expression_.steps.push_back({Op::variable, 0, *n});
      return true;
    }
    if (isDigit(c) || c == '.') return number();
    return fail(std::string("unexpected \"") + c + "\"");
  }

  // "2", "0.5", ".5", "5."; "1.2.3" and a lone "." are not numbers.
  bool number() {
    // Only digits and one point are collected, so there is no exponent form: "1e5" stops at the
    // "e", which read() then reports as unexpected.
    const std::size_t first = position_;
    bool digits = false;
    bool point = false;
    while (position_ < text_.size()) {
      const char c = text_[position_];
      if (isDigit(c)) {
        digits = true;
      } else if (c == '.' && !point) {
        point = true;
      } else {
        break;
      }
      ++position_;
    }
    if (!digits) return fail("\".\" without digits");
    if (at('.')) return fail("a number with two decimal points");
    double value = 0;
    const char* begin = text_.data() + first;
    const auto r = std::from_chars(begin, text_.data() + position_, value);
    if (r.ec == std::errc::result_out_of_range) {
      // Hundreds of digits before the point are too large; ".000…0001" with
      // hundreds of zeros is too small to tell from zero.
      const std::string_view whole = text_.substr(first, position_ - first);
      const std::string_view integer = whole.substr(0, whole.find('.'));
      // A digit other than 0 before the point means the value was too large; otherwise it was too
      // small and becomes 0.
      if (integer.find_first_not_of('0') != std::string_view::npos) {
        return fail("number too large");
      }
      value = 0;
    } else if (r.ec != std::errc{}) {
      return fail("bad number");
    }
    expression_.steps.push_back({Op::number, value, 0});
    return true;
  }

  std::string_view text_;
  std::string& error_;
  std::size_t position_ = 0;
  MacroExpression expression_;
};

}  // namespace

// Moves position past the digits on success only; on failure the caller's position is unchanged.
std::optional<int> readVariableNumber(std::string_view text, std::size_t& position) {
  long long n = 0;
  std::size_t p = position;
  while (p < text.size() && isDigit(text[p])) {
    n = n * 10 + (text[p] - '0');
    // Checked after each digit, so n stays small however many digits follow.
    if (n > kMostMacroVariable) return std::nullopt;
    ++p;
  }
  if (p == position) return std::nullopt;
  position = p;
  return static_cast<int>(n);
}

std::optional<MacroExpression> compileExpression(std::string_view text, std::string& error) {
  error.clear();
  return ExpressionReader(text, error).read();
}

std::optional<double> evaluate(const MacroExpression& expression, const MacroVariables& variables,
                               std::string& error) {
  error.clear();
  std::vector<double> stack;
  // A step adds at most one value, so the stack never outgrows this.
  stack.reserve(expression.steps.size());
  for (const MacroExpression::Step& step : expression.steps) {
    if (step.op == Op::number) {
      stack.push_back(step.number);
      continue;
    }
    if (step.op == Op::variable) {
      const auto found = variables.find(step.variable);
      // A variable never set counts as 0, so "$1/$2" with only $1 given ends as a division by
      // zero.
      stack.push_back(found == variables.end() ? 0.0 : found->second);
      continue;
    }
    if (step.op == Op::negate) {
      if (stack.empty()) break;
      stack.back() = -stack.back();
      continue;
    }
    if (stack.size() < 2) break;
    // The right operand was pushed last and comes off first; the result then replaces the left one
    // in place. For "5-2" right is 2 and left goes from 5 to 3.
    const double right = stack.back();
    stack.pop_back();
    double& left = stack.back();
    switch (step.op) {
      case Op::add:
        left += right;
        break;
      case Op::subtract:
        left -= right;
        break;
      case Op::multiply:
        left *= right;
        break;
      default:
        // Tested before dividing so that the message names the cause, not just a value out of
        // range.
        if (right == 0) {
          error = "division by zero";
          return std::nullopt;
        }
        left /= right;
        break;
    }
  }
  if (stack.size() != 1) {
    error = "malformed expression";
    return std::nullopt;
  }
  // Overflow is looked for only in the final result, where an infinity or a NaN is refused.
  if (!std::isfinite(stack.back())) {
    error = "value out of range";
    return std::nullopt;
  }
  return stack.back();
}

}  // namespace plotvex::exact
