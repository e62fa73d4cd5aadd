// The screen and keyboard as the converter uses them: text, colours, prompts, waits.
#pragma once

#include <string>
#include <string_view>

namespace plotvex {

struct ConverterState;

// The 16 colours of the text palette, by the numbers the console takes.
enum class Colour : int {
  Black = 0,
  Blue = 1,
  Green = 2,
  Cyan = 3,
  Red = 4,
  Magenta = 5,
  Brown = 6,
  White = 7,  // the light grey of ordinary text
  Grey = 8,
  LightBlue = 9,
  LightGreen = 10,
  LightCyan = 11,
  LightRed = 12,
  LightMagenta = 13,
  Yellow = 14,
  BrightWhite = 15,
};

void show(ConverterState& state, std::string_view text);
void showLine(ConverterState& state, std::string_view text = {});
// Ends the screen line when something stands on it.
void newLineIfOpen(ConverterState& state);
// Blanks up to the next multiple of 14 columns.
void showZone(ConverterState& state);
// The foreground alone keeps the background.
void setColour(ConverterState& state, Colour foreground);
void setColour(ConverterState& state, Colour foreground, Colour background);
void clearScreen(ConverterState& state);

// Reads a typed line; false at the end of input, where the line is the
// empty entry and its line end is shown as Enter's would be.
bool readTypedLine(ConverterState& state, std::string& line);
// Shows prompt (without a question mark) and reads one line, which is discarded.
void waitForEnter(ConverterState& state, std::string_view prompt);
void waitForKey(ConverterState& state);
void tone(ConverterState& state, int frequency, int ticks);

}  // namespace plotvex
