// The command line: the file name first, then the layer fields and the switches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plotvex {

struct ConverterState;

// The wire layer when none is given; the pad layer then is the one above it.
inline constexpr std::int16_t defaultWireLayer = 101;

// "S-1": a tone at the start, then a pause, and a higher one at the end.
inline constexpr int kStartToneHz = 1000;
inline constexpr int kStartToneTicks = 3;
inline constexpr int kStartPauseSeconds = 2;
inline constexpr int kEndToneHz = 1450;
inline constexpr int kEndToneTicks = 2;

// Sets commandLine, the arguments joined by single blanks with leading
// blanks dropped, and commandLineNameEnd, how many of its characters are
// the file name: the first argument whatever it holds, so that
// "plotvex "my board.gbr" 1 16" names "my board.gbr".
void takeArguments(ConverterState& state, const std::vector<std::string>& arguments);

// Evaluates the command line at the banner point: with more than the file
// name, the layers and switches (arguments mode); with the name alone, only
// the name (single-name mode); with nothing, nothing.
void parseCommandLine(ConverterState& state);

// A layer the editor takes: 1 to 255.
bool isLayerNumber(double value);

// A layer field or a typed layer read as a number and rounded; a number of
// any length reads (as infinity when it is too large), since it only
// decides whether the default is taken.
double layerValue(std::string_view field, std::size_t* consumed = nullptr);

}  // namespace plotvex
