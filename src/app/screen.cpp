// The screen and keyboard: text with a current column, colours, prompts and waits.
#include "app/screen.h"

#include "app/converter_state.h"
#include "app/failures.h"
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
  show(state, std::string(static_cast<std::size_t>(14 - state.screenColumn % 14), ' '));
}

void setColour(ConverterState& state, int foreground, int background) {
  state.console->setColour(foreground, background);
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
