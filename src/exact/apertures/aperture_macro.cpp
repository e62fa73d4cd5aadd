// Aperture macros: reading the %AM body into statements and working them out for an %AD.
#include "exact/apertures/aperture_macro.h"

#include <optional>
#include <utility>

#include "exact/apertures/macro_arithmetic.h"
#include "exact/apertures/macro_primitives.h"

namespace plotvex::exact {

// "$4=$1x2" sets a variable; "1,1,$4,0,0" draws a primitive.
struct MacroStatement {
  enum class Kind : std::uint8_t { primitive, definition };
  Kind kind = Kind::primitive;
  int code = 0;                              // primitives: 1 for a circle
  int variable = 0;                          // definitions: 4 for "$4="
  // A definition holds exactly one expression, which expandMacro takes with front(). A primitive
  // holds one for each parameter after its code, and none when the code stands alone.
  std::vector<MacroExpression> expressions;  // the parameters, or the defined value
  std::string text;  // for messages: the statement without blanks, shortened
};

struct MacroDefinition {
  // Kept in the order of the body, since a definition acts only on the statements after it.
  std::vector<MacroStatement> statements;
};

namespace {

// Messages quote at most this much of a statement: an outline runs to thousands of characters.
constexpr std::size_t kLongestQuote = 40;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string withoutBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (!isBlank(c)) out += c;
  }
  return out;
}

// A text of 40 characters is quoted whole; one of 41 is cut to 40 and ends in "...".
std::string quoted(std::string_view text) {
  if (text.size() <= kLongestQuote) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, kLongestQuote)) + "...\"";
}

std::string statementMessage(std::string_view quote, std::string_view reason) {
  return "macro statement " + std::string(quote) + ": " + std::string(reason);
}

// "0 Thermal pad of KiCad" is a comment; "0" then a digit ("01,...") is a
// code with a leading zero.
bool isComment(std::string_view raw) {
  std::size_t i = 0;
  while (i < raw.size() && isBlank(raw[i])) ++i;
  // A "0" at the very end of the statement counts as a comment too, and so does "0,1": only a
  // digit after the zero makes it a code.
  return i < raw.size() && raw[i] == '0' && (i + 1 == raw.size() || !isDigit(raw[i + 1]));
}

// Reads "a,b,c" into expressions; false with the reason at the first bad one.
bool readExpressions(std::string_view text, std::vector<MacroExpression>& out,
                     std::string& reason) {
  std::size_t first = 0;
  for (;;) {
    const std::size_t comma = text.find(',', first);
    // Without a further comma the subtraction wraps to a huge length, which substr clips to the
    // end of the text. A trailing or doubled comma gives an empty piece, which compileExpression
    // refuses.
    const std::string_view piece = text.substr(first, comma - first);
    std::optional<MacroExpression> e = compileExpression(piece, reason);
    if (!e) {
      // Expressions already stored give the number, counted from 1 after the code: in "1,1,,0" the
      // empty piece is parameter 2.
      reason = "parameter " + std::to_string(out.size() + 1) + ": " + reason;
      return false;
    }
    out.push_back(std::move(*e));
    if (comma == std::string_view::npos) return true;
    first = comma + 1;
  }
}

// "$4=$1x2": the variable and its value.
std::optional<MacroStatement> readDefinition(const std::string& text, std::string& reason) {
  // Starts behind the "$", which parseMacro has already seen at index 0; readVariableNumber then
  // moves position to the character after the digits.
  std::size_t position = 1;
  const std::optional<int> variable = readVariableNumber(text, position);
  if (!variable) {
    reason = "bad variable number";
    return std::nullopt;
  }
  if (position >= text.size() || text[position] != '=') {
    reason = "a variable without \"=\"";
    return std::nullopt;
  }
  std::optional<MacroExpression> value =
      compileExpression(std::string_view(text).substr(position + 1), reason);
  if (!value) return std::nullopt;
  MacroStatement s;
  s.kind = MacroStatement::Kind::definition;
  s.variable = *variable;
  s.expressions.push_back(std::move(*value));
  return s;
}

// "21,1,$1,$2,0,0,$3": the code, then the parameters.
std::optional<MacroStatement> readPrimitive(const std::string& text, std::string& reason) {
  std::size_t position = 0;
  int code = 0;
  // The limit keeps code from overflowing on a long run of digits. "12345" stops at 1234 with "5"
  // still unread, which is no comma, so the statement is refused just below.
  while (position < text.size() && isDigit(text[position]) && code < 1000) {
    code = code * 10 + (text[position++] - '0');
  }
  if (position == 0 || (position < text.size() && text[position] != ',')) {
    reason = "not a primitive code";
    return std::nullopt;
  }
  if (!isMacroPrimitive(code)) {
    reason = "unknown primitive " + std::to_string(code);
    return std::nullopt;
  }
  MacroStatement s;
  s.code = code;
  // A code without a comma passes with no expressions; the number of parameters is not checked
  // here.
  if (position < text.size() &&
      !readExpressions(std::string_view(text).substr(position + 1), s.expressions, reason)) {
    return std::nullopt;
  }
  return s;
}

}  // namespace

MacroParse parseMacro(std::string_view body) {
  auto definition = std::make_shared<MacroDefinition>();
  MacroParse parse;
  std::size_t first = 0;
  // The bound is inclusive because first may stand at the end of the body: in "1,1,$1*" the star
  // is at 6, first becomes 7, and the empty rest is skipped. After a piece without a star, first
  // is set one past the size, which ends the loop.
  while (first <= body.size()) {
    const std::size_t star = body.find('*', first);
    const std::string_view raw = body.substr(first, star - first);
    first = star == std::string_view::npos ? body.size() + 1 : star + 1;
    // Tested before the blanks are removed: "0 4 holes" would otherwise become "04holes" and be
    // reported as a bad statement instead of passing as a comment.
    if (isComment(raw)) continue;
    const std::string text = withoutBlanks(raw);
    if (text.empty()) continue;
    std::string reason;
    std::optional<MacroStatement> s =
        text[0] == '$' ? readDefinition(text, reason) : readPrimitive(text, reason);
    if (!s) {
      parse.warnings.push_back(statementMessage(quoted(text), reason + "; skipped"));
      continue;
    }
    s->text = quoted(text);
    definition->statements.push_back(std::move(*s));
  }
  parse.definition = std::move(definition);
  return parse;
}

std::vector<MacroShape> expandMacro(const MacroDefinition& definition,
                                    std::span<const double> parameters,
                                    std::vector<std::string>& warnings) {
  // The table is built anew for each call, so what a macro defines for one aperture does not carry
  // over to the next one using the same definition.
  MacroVariables variables;
  for (std::size_t i = 0; i < parameters.size() && i < kMostMacroVariable; ++i) {
    variables[static_cast<int>(i) + 1] = parameters[i];
  }
  std::vector<MacroShape> shapes;
  std::vector<double> values;
  std::vector<std::string> problems;
  for (const MacroStatement& s : definition.statements) {
    values.clear();
    std::string reason;
    for (const MacroExpression& e : s.expressions) {
      const std::optional<double> value = evaluate(e, variables, reason);
      if (!value) break;
      values.push_back(*value);
    }
    // evaluate clears reason when it starts and fills it whenever it fails, and the loop stops at
    // the first failure. A reason left here therefore means that values is incomplete.
    if (!reason.empty()) {
      const std::string what = s.kind == MacroStatement::Kind::definition
                                   ? "; the variable keeps its value"
                                   : "; left out";
      // With parameters 0.5 and 0.3, a failing "$2=1/0" leaves $2 at 0.3 for the statements that
      // follow.
      warnings.push_back(statementMessage(s.text, reason + what));
      continue;
    }
    if (s.kind == MacroStatement::Kind::definition) {
      // May overwrite a parameter as well as set a new variable: with $1 at 0.5, "$4=$1x2" stores
      // 1 under 4.
      variables[s.variable] = values.front();
      continue;
    }
    problems.clear();
    appendPrimitiveShapes(s.code, values, shapes, problems);
    for (const std::string& problem : problems)
      warnings.push_back(statementMessage(s.text, problem));
  }
  return shapes;
}

}  // namespace plotvex::exact
