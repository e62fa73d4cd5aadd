// The screen and keyboard: text with a current column, colours, prompts and waits.
#include "core/screen.h"

#include "core/converter_state.h"
#include "core/failures.h"
#include "core/number_text.h"
#include "platform/console.h"

namespace plotvex {

void show(ConverterState& state, std::string_view text) {
  state.console->write(text);
  state.screenColumn += static_cast<int>(text.size());
}

void showLine(ConverterState& state, std::string_view text) {
  state.console->write(text);
  state.console->write("\n");
  state.screenColumn = 0;
}

void newLineIfOpen(ConverterState& state) {
  if (state.screenColumn != 0) showLine(state);
}

void showZone(ConverterState& state) {
  const int blanks = kZoneWidth - state.screenColumn % kZoneWidth;
  show(state, std::string(static_cast<std::size_t>(blanks), ' '));
}

namespace {
// The console's background for "keep the background".
constexpr int kKeepBackground = -1;
}  // namespace

void setColour(ConverterState& state, Colour foreground) {
  state.console->setColour(static_cast<int>(foreground), kKeepBackground);
}

void setColour(ConverterState& state, Colour foreground, Colour background) {
  state.console->setColour(static_cast<int>(foreground), static_cast<int>(background));
}

void clearScreen(ConverterState& state) {
  state.console->clear();
  state.screenColumn = 0;
}

bool readTypedLine(ConverterState& state, std::string& line) {
  line.clear();
  bool got = state.console->readLine(line);
  // Ctrl-C at a prompt ends the wait for the line, and the run.
  stopIfInterrupted();
  if (!got) {
    line.clear();
    // The empty entry taken at the end of input ends its line like Enter.
    state.console->write("\n");
  }
  state.screenColumn = 0;
  return got;
}

void waitForEnter(ConverterState& state, std::string_view prompt) {
  show(state, prompt);
  std::string discarded;
  readTypedLine(state, discarded);
}

void waitForKey(ConverterState& state) {
  state.console->waitKey();
  stopIfInterrupted();
}

void tone(ConverterState& state, int frequency, int ticks) {
  state.console->tone(frequency, ticks);
}

}  // namespace plotvex
