// The names of the files a conversion writes, derived from the Gerber file's name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plotvex {

struct ConverterState;

// How many characters text holds, a UTF-8 sequence counting as one.
std::size_t characterCount(std::string_view text);

// The first count characters of text, never ending inside a UTF-8 sequence.
std::string_view firstCharacters(std::string_view text, std::size_t count);

// Splits gerberFileName into folder, stem and extension and sets scriptPath,
// docScriptPath and apertureTablePath:
//   "C:\GERBER\TOPLAYER.GBR" -> "C:\GERBER\TOPLAGBR.SCR", "C:\GERBER\TOPLAYER.WHL"
//   "clockblock-F_Cu.gbr"    -> "clockblock-F_Cugbr.SCR", "clockblock-F_Cugbr.WHL"
void buildOutputPaths(ConverterState& state);

// The name of a layer in its LAYER line: the Gerber file's extension and the
// number, "GBR" and 101 -> "GBR101". Nothing in it may end the command or
// start another: blanks, ";", "'", control characters and bytes above 127
// become "_".
std::string layerName(std::string_view extension, std::int16_t layer);

}  // namespace plotvex
