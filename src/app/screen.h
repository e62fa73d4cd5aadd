// The screen and keyboard as the converter uses them: text, colours, prompts, waits.
#pragma once

#include <string>
#include <string_view>

namespace plotvex {

struct ConverterState;

void show(ConverterState& state, std::string_view text);
void showLine(ConverterState& state, std::string_view text = {});
// Ends the screen line when something stands on it.
void newLineIfOpen(ConverterState& state);
// Blanks up to the next multiple of 14 columns.
void showZone(ConverterState& state);
void setColour(ConverterState& state, int foreground, int background = -1);
void clearScreen(ConverterState& state);

// Reads a typed line; false at the end of input, where the line is the
// empty entry and its line end is shown as Enter's would be.
bool readTypedLine(ConverterState& state, std::string& line);
// Shows prompt (without a question mark) and reads one line, which is discarded.
void waitForEnter(ConverterState& state, std::string_view prompt);
void waitForKey(ConverterState& state);
void tone(ConverterState& state, int frequency, int ticks);

}  // namespace plotvex
