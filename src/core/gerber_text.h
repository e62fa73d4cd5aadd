// Gerber text: where its lines end, the longest block or field, the view messages show.
#pragma once

#include <cstddef>
#include <string>

namespace plotvex {

struct ConverterState;

// A block or macro field longer than BASIC strings could hold is failure 14
// "Out of string space".
inline constexpr std::size_t kLongestText = 65535;

// What a byte of the Gerber file is to its lines.
enum class LineRole {
  Text,           // any byte but CR and LF
  LineEnd,        // a CR, or a LF that does not follow a CR
  PairedLineFeed  // the LF of a CR LF pair: dropped, the CR ended the line
};

// The one line-end rule of the block reader and the macro capture: CR, CR LF
// and a lone LF each end one line, counted in state.lineNumber. Every byte
// read from the Gerber file passes through here, in order.
LineRole lineRoleOf(ConverterState& state, int byte);

// The block as messages show it: a block cut off at the length limit shows
// its first 80 characters and "...".
std::string shownBlock(const std::string& block);

}  // namespace plotvex
