// Reading the Gerber file block by block, and dispatching each block by its first character.
#pragma once

#include <string>

namespace plotvex {

struct ConverterState;

// Cuts the next block out of the Gerber file (channel 1) and leaves it in
// state.block: a "*" ends a data block, a second "%" a parameter block, and
// every line end (CR, CR LF or a lone LF) ends any block. Empty at the end.
const std::string& readBlock(ConverterState& state);

// Reads and converts blocks until "M02" or the end of the file.
void runBlockLoop(ConverterState& state);

}  // namespace plotvex
