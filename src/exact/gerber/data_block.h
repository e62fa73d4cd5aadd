// Data blocks: the G, D, M, X, Y, I and J words of "G01X100Y200D01*" and what they do.
#pragma once

#include <cstdint>
#include <string_view>

#include "exact/gerber/reader_state.h"

namespace plotvex::exact {

// Runs one data block, its text without the "*".
void runDataBlock(ReaderState& state, std::string_view text, std::uint64_t line);

}  // namespace plotvex::exact
