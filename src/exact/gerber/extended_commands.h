// Extended commands: the table from %FS to %TD, and the handler of each two-letter code.
#pragma once

#include <cstdint>
#include <string_view>

#include "exact/gerber/reader_state.h"

namespace plotvex::exact {

// Runs the text between two "%": "FSLAX24Y24*MOIN*" holds two commands, a
// macro ("AMTHERM*7,0,0,$1,$2,$3,45*") only one.
void runExtendedCommand(ReaderState& state, std::string_view text, std::uint64_t line);

}  // namespace plotvex::exact
