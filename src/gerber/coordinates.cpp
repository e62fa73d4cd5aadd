// Coordinate blocks (X/Y fields, the modal point and operation) and the format blocks %FS and %DF.
#include "gerber/coordinates.h"

#include <array>
#include <string_view>

#include "core/converter_state.h"
#include "core/failures.h"
#include "core/number_reading.h"
#include "core/number_text.h"
#include "core/screen.h"
#include "core/text_cut.h"
#include "macro/macro_file.h"
#include "macro/render.h"
#include "script/plot.h"

namespace plotvex {

namespace {

// 10 to the power of a single decimal digit, exact in single precision.
constexpr std::array<float, 10> kPowersOfTen{1.0f,   10.0f,  100.0f, 1000.0f, 1.0e4f,
                                             1.0e5f, 1.0e6f, 1.0e7f, 1.0e8f,  1.0e9f};

// The coordinate text of a field, divided by its divisor: "15000" with
// "%FSLAX24Y24*%" gives 1.5. Before any format block the divisor is 0, which
// is the failure "Division by zero".
float decodeField(std::string_view field, float divisor) {
  return toSingle(divideChecked(ReadNumber(field), divisor));
}

// The one character two after a format letter, read as a digit count: the
// "4" of "X24". A character that is not a digit, or none at all, counts 0.
int digitAfter(std::string_view block, int letterPos) {
  const double digits = ReadNumber(cut(block, letterPos + 2, 1));
  return digits >= 0 && digits <= 9 ? static_cast<int>(digits) : 0;
}

// The D operation after the fields: "01*" of "X100Y200D01*". Without a "D"
// the text after the "*" is empty and the modal operation stays in force.
std::int16_t modalOperation(ConverterState& state, std::string_view block, int endPos) {
  const std::int16_t op = roundToInt16(ReadNumber(cutFrom(block, endPos + 1)));
  if (op != 0) state.currentOperation = op;
  return state.currentOperation;
}

// Hands the decoded point on: a selected macro aperture flashes at every
// coordinate block, whatever its operation, from the file "D14.$M$".
void plotDecodedPoint(ConverterState& state, std::int16_t op, float x, float y) {
  if (state.currentShape == shape::kMacro) {
    macro_file::assignFileNameOf(state.macroFileName, state.currentAperture);
    renderMacroFlash(state, state.macroFileName, x, y);
  } else {
    plotOperation(state, op, x, y);
  }
  state.currentX = x;
  state.currentY = y;
}

using NoteLines = std::array<std::string_view, 3>;

// The three notes of leading zero omission; the first trailing-zero line
// keeps its trailing blank.
constexpr NoteLines kLeadingZeroNotes{"Leading zero omission eliminates",
                                      "all zeroes that precede non-zero digits",
                                      "but retains following zeroes."};
constexpr NoteLines kTrailingZeroNotes{"Trailing zero omission eliminates ",
                                       "all zeroes following non-zero digits",
                                       "but retains preceding zeroes."};

// Notes on the screen and, for "%FS", in the script as "#" comment lines.
void zeroOmissionNotes(ConverterState& state, const NoteLines& lines, bool toScript) {
  for (std::string_view line : lines) {
    showLine(state, line);
    if (toScript) scriptOut(state).text("# ").text(line).end();
  }
}

}  // namespace

// "X15000Y-2500D01*" with both divisors 10000 draws to (1.5, -0.25); a
// following "Y5000*" keeps X and the draw. A block beginning with "Y" decodes
// only its Y field: in "Y200X100D01*" the X keeps its old value.
void handleCoordinateBlock(ConverterState& state) {
  const std::string_view block = state.block;
  // The fields end before the "D": ReadNumber would take "D01" as an exponent.
  int endPos = findFrom(block, 'D', 2);
  if (endPos == 0) endPos = findFrom(block, '*', 2);
  float x = state.currentX;
  float y = state.currentY;
  if (block[0] == 'X') {
    const int yPos = findFrom(block, 'Y', 2);
    // The X text runs on into "Y-2500"; the reading stops at the "Y".
    x = decodeField(cut(block, 2, endPos - 2), state.xDivisor);
    if (yPos != 0) y = decodeField(cut(block, yPos + 1, endPos - 1 - yPos), state.yDivisor);
  } else {
    y = decodeField(cut(block, 2, endPos - 2), state.yDivisor);
  }
  const std::int16_t op = modalOperation(state, block, endPos);
  plotDecodedPoint(state, op, x, y);
}

// "%FSLAX24Y24*%": the zero omission and coordinate notes, then the decimal
// digits of X and Y ("4" and "4") set both divisors to 10000.
void handleFormatStatement(ConverterState& state) {
  const std::string_view block = state.block;
  // The letters belong to the format statement alone: in "%FSLAX45Y45*MOIN*%"
  // the "I" of the unit that follows does not make the file incremental.
  const int starPos = findFrom(block, '*');
  const std::string_view statement = starPos == 0 ? block : cut(block, 1, starPos - 1);
  if (contains(statement, 'L')) zeroOmissionNotes(state, kLeadingZeroNotes, true);
  if (contains(statement, 'T')) zeroOmissionNotes(state, kTrailingZeroNotes, true);
  if (contains(statement, 'D')) {
    showLine(state, "no zeroes omitted");
    scriptOut(state).text("# no zeroes omitted").end();
  }
  if (contains(statement, 'A')) {
    showLine(state, "absolute coordinates");
    scriptOut(state).text("# absolute coordinates").end();
  }
  if (contains(statement, 'I')) {
    showLine(state, "incremental coordinates");
    showLine(state, "programm end");
    endProgram();
  }
  showLine(state);
  showLine(state, "Format: Gerber RS274X");
  // The integer digits ("2" of "X24") are not needed: only the decimals divide.
  // Without a "Y" the digit is taken two after position 0, the "F" of "%FS": 0.
  state.xDivisor = kPowersOfTen[static_cast<std::size_t>(digitAfter(block, findFrom(block, 'X')))];
  state.yDivisor = kPowersOfTen[static_cast<std::size_t>(digitAfter(block, findFrom(block, 'Y')))];
}

// "%DF..." as some CAD systems write it: screen notes only; the character two
// after an "E" gives the decimal digits of both divisors.
void handleDfBlock(ConverterState& state) {
  const std::string_view block = state.block;
  // As in %FS, the letters L, T, D, A and I belong to the statement before
  // the first "*": the "I" of "%DFD*MOIN*%" is not incremental.
  const int starPos = findFrom(block, '*');
  const std::string_view statement = starPos == 0 ? block : cut(block, 1, starPos - 1);
  setColour(state, Colour::Black, Colour::LightGreen);
  show(state, "Gerber code from which CAD-System??");
  setColour(state, Colour::White, Colour::Black);
  showLine(state, " ");
  if (contains(statement, 'D')) showLine(state, "code and an integer length limit?");
  if (contains(statement, 'L')) zeroOmissionNotes(state, kLeadingZeroNotes, false);
  if (contains(statement, 'T')) {
    zeroOmissionNotes(state, kTrailingZeroNotes, false);
    stopProgram("the format block reader", kExactModeReads);
  }
  if (contains(statement, 'A')) showLine(state, "absolute coordinates");
  if (const int ePos = findFrom(block, 'E'); ePos != 0) {
    const int digits = digitAfter(block, ePos);
    show(state, "Exponent =" + PlainNumberText(Int(digits)));
    state.xDivisor = kPowersOfTen[static_cast<std::size_t>(digits)];
    state.yDivisor = state.xDivisor;
    showLine(state, " [" + PlainNumberText(Single(state.xDivisor)) + "]");
  }
  if (contains(statement, 'I')) {
    showLine(state, "incremental coordinates");
    showLine(state, "programm end");
    stopProgram("the format block reader", kExactModeReads);
  }
}

}  // namespace plotvex
