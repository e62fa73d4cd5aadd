// G codes: the announced codes, G01 plotting, G04 comments, G54 selection and the ends.
//
// The G54 lines keep the letter case they have always had ("; WirE",
// "# ChanGe WIDTH"): the editor reads any case, and every script stays byte
// for byte the script it was.
#include "gerber/g_codes.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "core/clock.h"
#include "core/converter_state.h"
#include "core/failures.h"
#include "core/number_reading.h"
#include "core/number_text.h"
#include "core/screen.h"
#include "core/text_cut.h"
#include "gerber/arc_block.h"
#include "script/plot.h"
#include "script/units.h"

namespace plotvex {

namespace {

// Codes that are only announced on the screen; nothing else happens. G36 and
// G37 draw no polygon fill, and G90 and G91 change nothing: the format
// statement alone decides between absolute and incremental coordinates.
struct ShownCode {
  int code;
  std::string_view text;
};

constexpr std::array<ShownCode, 23> kShownCodes{{
    {0, "Move with shutter closed"},
    {6, "Parabolic interpolation(optional)"},
    {7, "Cubic interpolation(optional)"},
    {10, "Linear interpolation (10x scale)"},
    {11, "Linear interpolation (0.1x scale)"},
    {12, "Linear interpolation 0.01x scale)"},
    {24, "Special mirror image"},
    {28, "Ignore data block. If no valid code appears in next block rever to G01"},
    {30, "Circular interpolatiuon (counterclockwise"},
    {31, "Circular interpolatiuon (counterclockwise"},
    {36, "Turn on Polygon Area fill"},
    {37, "Turn off Polygon Area fill"},
    {52, "Plot symbol referenced by Dnn code or (area fill only) specify local origin"},
    {53, "Plot symbol referenced by Dnn code rotate 90\u00b0"},
    {56, "Plot symbol referenced by Dnn A code"},
    {57, "Display referenced symbol on console"},
    {58, "Plot and display referenced symbol"},
    {59, "Ignore data block. If no valid code appears in next block, rever to G01"},
    {60, "Linear interpolation (100x scale)"},
    {62, "Programable mirror image"},
    {90, "Absolute mode"},
    {91, "Incremental mode"},
    {92, "Specify work origin"},
}};

const ShownCode* findShownCode(int code) {
  for (const ShownCode& shown : kShownCodes) {
    if (shown.code == code) return &shown;
  }
  return nullptr;
}

// The digit run after "G", read together with the character that ends it:
// "G01X100D01*" reads "01X" and gives 1, "G54D10*" gives 54, "G*" gives 0.
int codeNumber(std::string_view block) {
  int p = 2;
  while (p <= static_cast<int>(block.size()) && block[p - 1] >= '0' && block[p - 1] <= '9') ++p;
  return roundToInt16(ReadNumber(cut(block, 2, p - 1)));
}

// "G01X100Y200D01*": the field lengths come from the positions of X, Y and D,
// so fields out of that order give a negative length, which is failure 5.
void plotG01(ConverterState& state) {
  const std::string_view block = state.block;
  const int pX = findFrom(block, 'X', 2);
  int pD = findFrom(block, 'D', 2);
  int pY = findFrom(block, 'Y', 1);
  // Without a "D" the whole block is read, and "G..." gives the operation 0.
  std::int16_t op = roundToInt16(ReadNumber(cutFrom(block, pD + 1)));
  if (op != 0) {
    state.currentOperation = op;
  } else {
    op = state.currentOperation;
  }
  if (pD == 0) pD = findFrom(block, '*', 2);
  float y = state.currentY;
  if (pY != 0) {
    y = toSingle(divideChecked(ReadNumber(cut(block, pY + 1, pD - 1 - pY)), state.yDivisor));
  } else {
    pY = pD;
  }
  float x = state.currentX;
  if (pX != 0) {
    x = toSingle(divideChecked(ReadNumber(cut(block, pX + 1, pY - pX - 1)), state.xDivisor));
  }
  plotOperation(state, op, x, y);
  state.currentX = x;
  state.currentY = y;
}

// "G04 Title*" goes into the script as three comment lines naming the file
// being written, the date (month-day-year) and the converter's version.
void copyComment(ConverterState& state) {
  setColour(state, Colour::LightBlue);
  showLine(state, state.block);
  const std::string date = readClock(state).date;
  scriptOut(state)
      .text("# File ")
      .text(state.currentFilePath)
      .text("  from: ")
      .text(state.block)
      .end()
      .text("# ")
      .text(date)
      .end()
      .text("# Script converter ")
      .text(versionText)
      .end();
  setColour(state, Colour::White);
}

// "G54D10*" selects aperture 10 and writes its width as defined, without the
// width factor of a plain "D10*" selection. Like "D10*" it starts the new WIRE
// at the current point, so "X1000Y1000D02*" "G54D11*" "X3000Y1000D01*" draws
// its segment; a macro aperture opens no WIRE and writes a comment instead.
void selectApertureG54(ConverterState& state) {
  const std::string_view block = state.block;
  const int pD = findFrom(block, 'D', 2);
  const int pS = findFrom(block, '*', 2);
  const std::int16_t n = roundToInt16(ReadNumber(cut(block, pD + 1, pS - 1)));
  state.currentAperture = n;
  state.currentShape = roundToInt16(apertureCell(state.apertures, n, kShapeColumn));
  const bool macro = state.currentShape == shape::kMacro;
  // A macro aperture keeps the width of the aperture selected before it.
  if (!macro) state.apertureWidth = apertureCell(state.apertures, n, kSizeXColumn);
  if (state.apertureWidth < 0) {
    showLine(state, state.block);
    showLine(state, "Diameter error in line=" + PlainNumberText(Single(state.lineNumber)));
    waitForEnter(state, "? ");
  }
  state.currentSize = apertureCell(state.apertures, n, kSizeXColumn);
  const float width = state.apertureWidth * state.outputScale;
  if (macro) {
    scriptOut(state).text("# ChanGe WIDTH ").plain(Single(width)).text(";").end();
  } else {
    scriptOut(state).picture("; WirE  ###.##", {Single(width)}).end();
    writeSelectionPoint(state);
  }
}

// "G55*": the photo-expose mode is not converted; the run ends without the
// closing lines of the script.
[[noreturn]] void photoExposeEnd(ConverterState& state) {
  showLine(state, "Photo-expose mode");
  waitForEnter(state, "Program stopped");
  closeChannel(state, kGerberChannel);
  closeChannel(state, kMacroCaptureChannel);
  closeChannel(state, state.scriptChannel);
  endProgram(kExactModeReads);
}

// "G99*" and every other code the table does not know stop the run at once.
[[noreturn]] void unknownCodeStop(ConverterState& state) {
  show(state, "unknown Gerber function in line ");
  show(state, PlainNumberText(Single(state.lineNumber)));
  show(state, "of ");
  showLine(state, state.gerberFileName);
  showLine(state, state.block);
  waitForEnter(state, "Program stoped");
  stopProgram("the G code handler", kExactModeReads);
}

}  // namespace

void handleGCode(ConverterState& state) {
  const int code = codeNumber(state.block);
  if (const ShownCode* shown = findShownCode(code)) {
    showLine(state, shown->text);
    return;
  }
  switch (code) {
    case 1:
      if (state.block != "G01*") plotG01(state);
      return;
    case 2:
      // "G02*" followed by "X12000Y7000I2000J0D01*".
      writeArc(state, readArcBlock(state), Turn::Clockwise);
      return;
    case 3:
      writeArc(state, readArcBlock(state), Turn::CounterClockwise);
      return;
    case 4:
      copyComment(state);
      return;
    case 54:
      selectApertureG54(state);
      return;
    case 55:
      photoExposeEnd(state);
    case 70:
      setInchUnits(state);
      return;
    case 71:
      setMillimetreUnits(state);
      return;
    case 74:
      state.multiQuadrant = false;
      return;
    case 75:
      state.multiQuadrant = true;
      return;
    default:
      unknownCodeStop(state);
  }
}

}  // namespace plotvex
