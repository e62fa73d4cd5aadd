// Parameter blocks: the table of codes from "%AM" to "%SR" and the codes handled here.
//
// The step-and-repeat lines keep the letter case they have always had
// ("change Layer 20;", "Change size"): the editor reads any case, and every
// script stays byte for byte the script it was.
#include "gerber/parameters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/converter_state.h"
#include "core/failures.h"
#include "core/gerber_text.h"
#include "core/number_reading.h"
#include "core/number_text.h"
#include "core/screen.h"
#include "core/text_cut.h"
#include "gerber/apertures.h"
#include "gerber/coordinates.h"
#include "macro/capture.h"
#include "macro/macro_file.h"
#include "script/units.h"

namespace plotvex {

namespace {

// The character after the code: the "P" of "%IPPOS*%", the "C" of "%LPC*%".
char fourthCharacter(std::string_view block) {
  return block.size() >= 4 ? block[3] : '\0';
}

// The number read after the first letter of the block, "1.5" of "I1.5J0";
// length limits the text read. Without the letter the reading starts at the
// "%" of the block, which gives 0.
float numberAfter(std::string_view block, char letter, int length = -1) {
  const int start = findFrom(block, letter) + 1;
  return toSingle(ReadNumber(length < 0 ? cutFrom(block, start) : cut(block, start, length)));
}

// "%AMD10*" captures the macro D10; "%AMTHD12*" the thermal D12; "%AMOC8*" OC8.
void macroDefinition(ConverterState& state) {
  const std::string_view block = state.block;
  const char letter = fourthCharacter(block);
  const int starPos = findFrom(block, '*');
  std::string keyword;
  if (letter == 'A' || letter == 'T') {
    // "%AMTHD12X*": the name starts after the two letters of the kind, and
    // loses its trailing letters so that a flash of D12 finds it.
    state.macroName = cut(block, 6, starPos - 6);
    stripTrailingNonDigits(state);
    keyword = letter == 'A' ? macro_file::kAnnulus : macro_file::kThermal;
  } else if (letter == 'M' || letter == 'O' || letter == 'D') {
    state.macroName = cut(block, 4, starPos - 4);
  } else {
    // The primitives of this definition then reach the block loop as blocks.
    showLine(state, "Makro not defined = " + shownBlock(state.block));
    waitForEnter(state, "? ");
    return;
  }
  captureMacro(state, state.macroName, keyword);
}

void apertureAssignment(ConverterState& state) {
  showLine(state, "Aperture Assignment, programm aborted");
  endProgram(kExactModeReads);
}

// "%MOMM*%" or "%MOIN*%"; a block holding both runs both setups, inch last.
void unitBlock(ConverterState& state) {
  if (findText(state.block, "MOMM") != 0) setMillimetreUnits(state);
  if (findText(state.block, "MOIN") != 0) setInchUnits(state);
}

void apertureFunction(ConverterState& state) {
  showLine(state, shownBlock(state.block));
  waitForEnter(state, "Aperture Assignment");
}

void axisSelect(ConverterState& state) {
  showLine(
      state,
      "The AS parameter is used to assign any two data axes to the output device A or B axes.");
  waitForEnter(state, "press enter");
}

// The named file is not read.
void includeFile(ConverterState& state) {
  showLine(state, "Include file = " + shownBlock(state.block));
  waitForEnter(state, "press enter");
}

void imageName(ConverterState& state) {
  showLine(state, shownBlock(state.block));
  showLine(state, "%IN = Image Name <character string>*%");
  showLine(state, "The IN parameter is used to assign a name of up to 77 alphanumeric");
  showLine(state, "characters to the entire image of the RS - 274 X file.");
  showLine(state, "Information layers may also be named; see the LN parameter.");
  waitForEnter(state, "weiter");
}

void imageOffset(ConverterState& state) {
  showLine(state, "Image Offset parameter");
}

// "%IPPOS*%" shows "Positiv" bright white on black, "%IPNEG*%" "Negativ"
// black on bright white.
void imagePolarity(ConverterState& state) {
  show(state, "Image Polarity ");
  if (fourthCharacter(state.block) == 'P') {
    setColour(state, Colour::BrightWhite, Colour::Black);
    showLine(state, "Positiv");
    setColour(state, Colour::White, Colour::Black);
  } else {
    setColour(state, Colour::Black, Colour::BrightWhite);
    show(state, "Negativ");
    setColour(state, Colour::White, Colour::Black);
    showLine(state, " ");
  }
}

void knockout(ConverterState& state) {
  showLine(state, "Knockout");
  waitForEnter(state, "? ");
}

// The name goes inside the single quotes of a TEXT command: a "'" or "\" in
// it is doubled so that it cannot end the text.
void appendQuotedName(std::string& out, std::string_view name) {
  for (char c : name) {
    if (c == '\'' || c == '\\') out += c;
    out += c;
  }
}

// "%LNTOP*%" with wire layer 1 writes "CHANGE LAYER  1 ;" and
// "TEXT 'TOP*%' (0 0);": the name keeps the closing "*%".
void layerName(ConverterState& state) {
  showLine(state, "Layer Name = " + shownBlock(state.block));
  std::string text = "TEXT '";
  appendQuotedName(text, cutFrom(state.block, 4));
  text += "' (0 0);";
  scriptOut(state).text("CHANGE LAYER ").plain(Int(state.wireLayer)).text(";").end();
  scriptOut(state).text(text).end();
}

void layerPolarity(ConverterState& state) {
  if (fourthCharacter(state.block) == 'C') {
    showLine(state, "Layer Polarity CLEAR ");
  } else {
    showLine(state, "Layer Polarity DARK");
  }
}

void loadSymbol(ConverterState& state) {
  showLine(state, "Load Symbol " + shownBlock(state.block));
  waitForEnter(state, "? ");
}

// "%OFA0.5B-1*%" shows "Offset X= .5  Y=-1 ".
void offset(ConverterState& state) {
  const float a = numberAfter(state.block, 'A');
  const float b = numberAfter(state.block, 'B');
  showLine(state, "Offset X=" + PlainNumberText(Single(a)) + " Y=" + PlainNumberText(Single(b)));
}

// "%SFA1.0B1.0*%": five characters after each letter, so "1.0B1" gives 1.
void scaleFactor(ConverterState& state) {
  const float a = numberAfter(state.block, 'A', 5);
  const float b = numberAfter(state.block, 'B', 5);
  showLine(state,
           "Scale Faktor X=" + PlainNumberText(Single(a)) + " Y=" + PlainNumberText(Single(b)));
}

constexpr float kMostCopies = 65535;

// "%SRX2Y1I1.5J0*%": the copies are not drawn; comment lines on layer 20 say
// where each copy of the layout belongs, offsets in script units. "%SR*%", the
// end of a step and repeat, counts 0 by 0 and writes no repeat line.
void stepAndRepeat(ConverterState& state) {
  const std::string_view block = state.block;
  const float nx = numberAfter(block, 'X');
  const float ny = numberAfter(block, 'Y');
  const float di = numberAfter(block, 'I');
  const float dj = numberAfter(block, 'J');
  showLine(state,
           "Panalize X=" + PlainNumberText(Single(nx)) + " Y =" + PlainNumberText(Single(ny)));
  showLine(state,
           "Offset   X=" + PlainNumberText(Single(di)) + " Y =" + PlainNumberText(Single(dj)));
  if (nx == 1 && ny == 1) return;
  // "%SRX926178Y1098130*%" would write a line for each of 10^12 copies: a
  // panel of more copies than a 16-bit count holds is "Overflow". Counts
  // below 1 write no line, however large the other.
  const auto countOf = [](float n) {
    return n >= 1 ? std::floor(static_cast<double>(n) - 1) + 1 : 0.0;
  };
  const double copies = countOf(nx) * countOf(ny);
  if (copies > kMostCopies) raise(Failure::Overflow);
  showLine(state, "Copy layout with GROUP - CUT - PASTE by Offset");
  scriptOut(state).text("change Layer 20;").end().picture("Change size ###;", {Single(0.2f)}).end();
  if (copies == 0) return;
  // The counters run 0, 1, 2 ... as single values; counted as integers they
  // still end where a single no longer grows by 1 (beyond 16777216).
  const float lastX = nx - 1;
  const float lastY = ny - 1;
  for (std::int64_t i = 0; static_cast<float>(i) <= lastX; ++i) {
    const float ix = static_cast<float>(i);
    for (std::int64_t j = 0; static_cast<float>(j) <= lastY; ++j) {
      const float iy = static_cast<float>(j);
      scriptOut(state)
          .text("# repeat this layout here ")
          .picture(" (#######.##### ", {Single(ix * di * state.outputScale)})
          .picture("#######.#####)", {Single(iy * dj * state.outputScale)})
          .end();
    }
  }
}

using ParameterHandler = void (*)(ConverterState&);

struct ParameterCode {
  std::string_view code;
  ParameterHandler handle;
};

// Looked up in this order by the first three characters of the block.
constexpr std::array<ParameterCode, 19> kParameterCodes{{
    {"%AM", macroDefinition},  {"%AD", defineAperture}, {"%AA", apertureAssignment},
    {"%MO", unitBlock},        {"%DF", handleDfBlock},  {"%FS", handleFormatStatement},
    {"%AF", apertureFunction}, {"%AS", axisSelect},     {"%IF", includeFile},
    {"%IN", imageName},        {"%IO", imageOffset},    {"%IP", imagePolarity},
    {"%KO", knockout},         {"%LN", layerName},      {"%LP", layerPolarity},
    {"%LS", loadSymbol},       {"%OF", offset},         {"%SF", scaleFactor},
    {"%SR", stepAndRepeat},
}};

}  // namespace

void handleParameterBlock(ConverterState& state) {
  const std::string_view head = std::string_view(state.block).substr(0, 3);
  for (const ParameterCode& entry : kParameterCodes) {
    if (head == entry.code) {
      entry.handle(state);
      return;
    }
  }
  // A "*" alone is an empty data block. Everything else, such as
  // "%TF.Part,Single*%" or the "%" that closes a block split over lines, is
  // a parameter this converter does not know.
  if (state.block == "*") return;
  showLine(state, "unknown Code");
  showLine(state, shownBlock(state.block));
  stopProgram("the parameter block reader", kExactModeReads);
}

// "D12X" -> "D12", "OC8" stays: characters above "9" go from the end; "." and "-" stay.
void stripTrailingNonDigits(ConverterState& state) {
  std::string& name = state.macroName;
  while (!name.empty() && static_cast<unsigned char>(name.back()) > '9') name.pop_back();
}

}  // namespace plotvex
