// Reading the Gerber file block by block, the block loop, and the D-code blocks.
//
// The selection lines keep the letter case they have always had ("; wIRe",
// ";WirE"): the editor reads any case, and every script stays byte for byte
// the script it was.
#include "gerber/block_reader.h"

#include <algorithm>

#include "core/converter_state.h"
#include "core/failures.h"
#include "core/gerber_text.h"
#include "core/number_reading.h"
#include "core/number_text.h"
#include "core/screen.h"
#include "core/script_units.h"
#include "core/text_cut.h"
#include "gerber/coordinates.h"
#include "gerber/g_codes.h"
#include "gerber/parameters.h"
#include "macro/macro_file.h"
#include "script/plot.h"

namespace plotvex {

namespace {

enum class ReaderMode { Start, InsideParameter, ParameterClosed, DataEnded };

}  // namespace

const std::string& readBlock(ConverterState& state) {
  std::string& block = state.block;
  block.clear();
  ReaderMode mode = ReaderMode::Start;
  Channel& gerber = state.channels[kGerberChannel];
  for (;;) {
    if (mode == ReaderMode::ParameterClosed) return block;
    if (gerber.readPos >= gerber.buffer.size() && channelAtEnd(state, kGerberChannel)) {
      block.clear();
      return block;
    }
    // Bytes other than "%", "*", CR and LF only join the block: take them as a
    // run. They are text to the line-end rule, which they leave after no CR.
    const char* run = gerber.buffer.data() + gerber.readPos;
    const char* runEnd = gerber.buffer.data() + gerber.buffer.size();
    const char* p = run;
    while (p < runEnd && *p != '*' && *p != '%' && *p != '\r' && *p != '\n') ++p;
    if (p > run) {
      state.afterCarriageReturn = false;
      const std::size_t room = kLongestText + 1 - std::min(block.size(), kLongestText + 1);
      const std::size_t taken = std::min(static_cast<std::size_t>(p - run), room);
      block.append(run, taken);
      gerber.readPos += static_cast<std::size_t>(p - run);
      if (block.size() > kLongestText) raise(Failure::OutOfStringSpace);
      continue;
    }
    const int c = readChannelByte(state, kGerberChannel);
    const LineRole role = lineRoleOf(state, c);
    if (role == LineRole::PairedLineFeed) continue;
    if (role == LineRole::LineEnd) return block;
    if (c == '%') {
      if (mode == ReaderMode::Start) {
        mode = ReaderMode::InsideParameter;
      } else if (mode == ReaderMode::InsideParameter) {
        mode = ReaderMode::ParameterClosed;
      }
    }
    if (c == '*' && mode == ReaderMode::Start) mode = ReaderMode::DataEnded;
    block += static_cast<char>(c);
    if (block.size() > kLongestText) raise(Failure::OutOfStringSpace);
    if (c == '*' && mode == ReaderMode::DataEnded) return block;
  }
}

namespace {

// A selected size below this sends the script text to the unopened channel:
// the -1 of an undefined D-code's cells.
constexpr float altChannelThreshold = -0.2f;

void selectAperture(ConverterState& state, std::int16_t d) {
  const float shape = apertureCell(state.apertures, d, kShapeColumn);
  const float size = apertureCell(state.apertures, d, kSizeXColumn);
  state.currentAperture = d;
  state.currentShape = roundToInt16(shape);
  state.currentSize = size;
  state.apertureWidth = size < 0 ? 0 : size * state.widthFactor;
  // Both lines go to the channel in force before this selection.
  const float scriptWidth = (size < 0 ? 0 : size) * state.outputScale;
  if (static_cast<double>(state.apertureWidth) > state.maxApertureWidth) {
    setColour(state, Colour::Yellow);
    showLine(state, "Aperture diameter =" + PlainNumberText(Single(state.apertureWidth)));
    show(state, "MaxWidth# = ");
    showZone(state);
    showLine(state, PlainNumberText(Double(state.maxApertureWidth)));
    showLine(state, state.block);
    setColour(state, Colour::White);
    showLine(state, state.gridCommand);
    showLine(state, "Unit: MM or INCH ?;");
    waitForEnter(state, "? ");
    // The widest wire the editor takes, 13 mm, in script units.
    const double clamped =
        state.outputScale == kMilPerInch
            ? kWidestWire * static_cast<double>(kMilPerInch) / kMillimetresPerInch
            : kWidestWire;
    scriptOut(state)
        .text("# Unit: MM or Inch?;")
        .end()
        .picture(";;WirE  ####.#####", {Double(clamped)})
        .end();
  } else {
    scriptOut(state).picture("; wIRe #######.#####", {Single(scriptWidth)}).end();
  }
  writeSelectionPoint(state);
  if (state.currentShape == shape::kMacro) {
    macro_file::assignFileNameOf(state.macroFileName, d);
    return;
  }
  state.apertureWidth = size;
  state.apertureSizeX = size;
  state.apertureSizeY = apertureCell(state.apertures, d, kSizeYColumn);
  // An undefined D-code holds -1 as its size: the script text after its
  // selection goes to a channel that was never opened, and the first line
  // written there ends the run with 52 "Bad file number".
  state.scriptChannel =
      state.apertureWidth < altChannelThreshold ? kUnopenedChannel : kScriptFileChannel;
}

// "D11*" selects aperture 11; "D03*" flashes at the current point.
void handleDBlock(ConverterState& state) {
  const std::int16_t d = roundToInt16(ReadNumber(cutFrom(state.block, 2)));
  apertureCell(state.apertures, d, kShapeColumn);
  if (d == kFlashOperation) {
    plotOperation(state, kFlashOperation, state.currentX, state.currentY);
    scriptOut(state)
        .picture(";WirE #######.#####", {Single(state.apertureWidth * state.outputScale)})
        .end();
  } else if (d >= kFirstApertureDCode) {
    selectAperture(state, d);
  }
}

[[noreturn]] void unrecognisedBlock(ConverterState& state) {
  showLine(state, state.block);
  setColour(state, Colour::Black, Colour::White);
  showLine(state, ">" + state.block + "<");
  showLine(state);
  setColour(state, Colour::LightRed, Colour::Black);
  show(state, "no gerber data in file:");
  setColour(state, Colour::Black, Colour::LightRed);
  show(state, state.gerberFileName);
  setColour(state, Colour::White, Colour::Black);
  showLine(state, "Programm end.");
  endProgram();
}

}  // namespace

void runBlockLoop(ConverterState& state) {
  state.lineNumber = 1;
  while (!channelAtEnd(state, kGerberChannel)) {
    const std::string& block = readBlock(state);
    if (block.empty()) continue;
    switch (block[0]) {
      case 'D':
        handleDBlock(state);
        break;
      case 'X':
      case 'Y':
        handleCoordinateBlock(state);
        break;
      case '*':
      case '%':
        handleParameterBlock(state);
        break;
      case 'G':
        handleGCode(state);
        break;
      case 'M':
        if (block.compare(0, 3, "M02") == 0) {
          newLineIfOpen(state);
          showLine(state, "End Gerber to Eagle converter");
          return;
        }
        break;
      default:
        unrecognisedBlock(state);
    }
  }
}

}  // namespace plotvex
