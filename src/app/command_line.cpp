// The command line: file name, wire and pad layer fields, the "T-#" and "S-" switches.
#include "app/command_line.h"

#include <cmath>

#include "app/typed_entries.h"
#include "core/converter_state.h"
#include "core/number_reading.h"
#include "core/number_text.h"
#include "core/screen.h"
#include "core/text_cut.h"
#include "platform/console.h"

namespace plotvex {

namespace {

// Position (from 1) of word in text without regard to case; 0 when absent.
int findIgnoringCase(std::string_view text, std::string_view word) {
  return findText(upper(text), upper(word));
}

bool isBlankText(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// "BOARD.GBR 16", "BOARD.GBR 0": a field outside 1 to 255 (0, "-5", "300",
// 400 digits) takes the default.
std::int16_t layerField(std::string_view field, std::int16_t defaultLayer) {
  double value = layerValue(field);
  return isLayerNumber(value) ? static_cast<std::int16_t>(value) : defaultLayer;
}

}  // namespace

bool isLayerNumber(double value) {
  return value >= 1 && value <= 255;
}

double layerValue(std::string_view field, std::size_t* consumed) {
  return std::nearbyint(ReadNumberUnbounded(field, consumed));
}

void takeArguments(ConverterState& state, const std::vector<std::string>& arguments) {
  // Arguments of blanks alone and the blanks before the name are the
  // leading blanks of the line, which are dropped.
  std::size_t first = 0;
  while (first < arguments.size() && isBlankText(arguments[first])) ++first;
  std::string line;
  if (first < arguments.size()) {
    const std::string& name = arguments[first];
    line = name.substr(name.find_first_not_of(' '));
  }
  state.commandLineNameEnd = line.size();
  for (std::size_t i = first + 1; i < arguments.size(); ++i) line += ' ' + arguments[i];
  state.commandLine = std::move(line);
}

// "BOARD.GBR 16 17 T-# S-0": file, wire field, pad field, switches anywhere.
void parseCommandLine(ConverterState& state) {
  const std::string& c = state.commandLine;
  // The blank that follows the file name; a blank inside the name is part of it.
  std::size_t blank =
      c.size() > state.commandLineNameEnd ? state.commandLineNameEnd : std::string::npos;
  state.commandLineBlank =
      blank == std::string::npos ? 0 : roundToInt16(static_cast<double>(blank + 1));
  if (state.commandLineBlank != 0) {
    state.showDCodeSummary = roundToInt16(findIgnoringCase(c, "T-#"));
    int s = findIgnoringCase(c, "S-");
    state.soundSignals = 0;
    if (s != 0 && static_cast<std::size_t>(s + 1) < c.size() &&
        c[static_cast<std::size_t>(s + 1)] >= '0' && c[static_cast<std::size_t>(s + 1)] <= '9') {
      state.soundSignals = static_cast<std::int16_t>(c[static_cast<std::size_t>(s + 1)] - '0');
    }
    if (state.soundSignals != 0) {
      tone(state, kStartToneHz, kStartToneTicks);
      state.console->pause(kStartPauseSeconds);
    }
    state.gerberFileName = c.substr(0, blank);
    std::size_t second = c.find(' ', blank + 1);
    std::string_view rest(c);
    std::string_view wireField =
        rest.substr(blank, second == std::string::npos ? std::string::npos : second - blank);
    std::string_view padField;
    if (second != std::string::npos) {
      std::size_t third = c.find(' ', second + 1);
      padField = rest.substr(second + 1,
                             third == std::string::npos ? std::string::npos : third - second - 1);
    }
    state.wireLayer = layerField(wireField, defaultWireLayer);
    state.padLayer = layerField(padField, static_cast<std::int16_t>(defaultWireLayer + 1));
    setColour(state, Colour::LightBlue, Colour::Black);
    showLine(state, state.gerberFileName);
    showLine(state, "Wire layer=" + PlainNumberText(Int(state.wireLayer)));
    show(state, "Pad  layer=" + PlainNumberText(Int(state.padLayer)));
    setColour(state, Colour::White, Colour::Black);
    showLine(state, " ");
  } else if (!c.empty()) {
    state.gerberFileName = c;
    setColour(state, Colour::LightBlue, Colour::Black);
    show(state, c);
    setColour(state, Colour::White, Colour::Black);
    showLine(state, " ");
  }
}

}  // namespace plotvex
