// Reading the Gerber file block by block, the block loop, and the D-code blocks.
#include "gerber/block_reader.h"

#include <algorithm>

#include "app/converter_state.h"
#include "app/failures.h"
#include "app/number_text.h"
#include "app/screen.h"
#include "app/text_cut.h"
#include "gerber/coordinates.h"
#include "gerber/g_codes.h"
#include "gerber/parameters.h"
#include "script/plot.h"

namespace plotvex {

namespace {

// A block longer than BASIC strings could hold is "Out of string space".
constexpr std::size_t kLongestBlock = 65535;

enum class ReaderMode { Start, InsideParameter, ParameterClosed, DataEnded };

}  // namespace

std::string shownBlock(const std::string& block) {
  if (block.size() <= kLongestBlock) return block;
  return block.substr(0, 80) + "...";
}

const std::string& readBlock(ConverterState& state) {
  std::string& block = state.block;
  block.clear();
  ReaderMode mode = ReaderMode::Start;
  Channel& gerber = state.channels[1];
  for (;;) {
    if (mode == ReaderMode::ParameterClosed) return block;
    if (gerber.readPos >= gerber.buffer.size() && channelAtEnd(state, 1)) {
      block.clear();
      return block;
    }
    // Bytes other than "%", "*", CR and LF only join the block: take them as a run.
    const char* run = gerber.buffer.data() + gerber.readPos;
    const char* runEnd = gerber.buffer.data() + gerber.buffer.size();
    const char* p = run;
    while (p < runEnd && *p != '*' && *p != '%' && *p != '\r' && *p != '\n') ++p;
    if (p > run) {
      state.afterCarriageReturn = false;
      const std::size_t room = kLongestBlock + 1 - std::min(block.size(), kLongestBlock + 1);
      const std::size_t taken = std::min(static_cast<std::size_t>(p - run), room);
      block.append(run, taken);
      gerber.readPos += static_cast<std::size_t>(p - run);
      if (block.size() > kLongestBlock) raise(14);
      continue;
    }
    const int c = readChannelByte(state, 1);
    const bool pairsWithCr = state.afterCarriageReturn;
    state.afterCarriageReturn = c == '\r';
    if (c == '%') {
      if (mode == ReaderMode::Start) {
        mode = ReaderMode::InsideParameter;
      } else if (mode == ReaderMode::InsideParameter) {
        mode = ReaderMode::ParameterClosed;
      }
    }
    if (c == '*' && mode == ReaderMode::Start) mode = ReaderMode::DataEnded;
    // The LF of a CR LF pair is dropped; a lone LF ends the line like a CR.
    if (c == '\n' && pairsWithCr) continue;
    if (c == '\r' || c == '\n') {
      state.lineNumber += 1;
      return block;
    }
    block += static_cast<char>(c);
    if (block.size() > kLongestBlock) raise(14);
    if (c == '*' && mode == ReaderMode::DataEnded) return block;
  }
}

namespace {

void selectAperture(ConverterState& state, std::int16_t d) {
  const float shape = apertureCell(state.apertures, d, 0);
  const float size = apertureCell(state.apertures, d, 1);
  state.currentAperture = d;
  state.currentShape = roundToInt16(shape);
  state.currentSize = size;
  state.apertureWidth = size < 0 ? 0 : size * state.widthFactor;
  // Both lines go to the channel in force before this selection.
  const float scriptWidth = (size < 0 ? 0 : size) * state.outputScale;
  if (static_cast<double>(state.apertureWidth) > state.maxApertureWidth) {
    setColour(state, 14);
    showLine(state, "Aperture diameter =" + PlainNumberText(Single(state.apertureWidth)));
    show(state, "MaxWidth# = ");
    showZone(state);
    showLine(state, PlainNumberText(Double(state.maxApertureWidth)));
    showLine(state, state.block);
    setColour(state, 7);
    showLine(state, state.gridCommand);
    showLine(state, "Unit: MM or INCH ?;");
    waitForEnter(state, "? ");
    // The widest wire the editor takes, 13 mm, in script units.
    const double clamped = state.outputScale == 1000 ? 13000.0 / 25.4 : 13.0;
    scriptOut(state)
        .text("# Unit: MM or Inch?;")
        .end()
        .picture(";;WirE  ####.#####", {Double(clamped)})
        .end();
  } else {
    scriptOut(state).picture("; wIRe #######.#####", {Single(scriptWidth)}).end();
  }
  writeSelectionPoint(state);
  if (state.currentShape == 5) {
    state.macroFileName = "D" + NumberString(Int(d)).substr(1) + ".$M$";
    return;
  }
  state.apertureWidth = size;
  state.apertureSizeX = size;
  state.apertureSizeY = apertureCell(state.apertures, d, 2);
  state.scriptChannel = state.apertureWidth < state.altChannelThreshold ? 4 : 2;
}

// "D11*" selects aperture 11; "D03*" flashes at the current point.
void handleDBlock(ConverterState& state) {
  const std::int16_t d = roundToInt16(ReadNumber(cutFrom(state.block, 2)));
  apertureCell(state.apertures, d, 0);
  if (d == 3) {
    plotOperation(state, 3, state.currentX, state.currentY);
    scriptOut(state)
        .picture(";WirE #######.#####", {Single(state.apertureWidth * state.outputScale)})
        .end();
  } else if (d > 9) {
    selectAperture(state, d);
  }
}

[[noreturn]] void unrecognisedBlock(ConverterState& state) {
  showLine(state, state.block);
  setColour(state, 0, 7);
  showLine(state, ">" + state.block + "<");
  showLine(state);
  setColour(state, 12, 0);
  show(state, "no gerber data in file:");
  setColour(state, 0, 12);
  show(state, state.gerberFileName);
  setColour(state, 7, 0);
  showLine(state, "Programm end.");
  endProgram();
}

}  // namespace

void runBlockLoop(ConverterState& state) {
  state.lineNumber = 1;
  while (!channelAtEnd(state, 1)) {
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
