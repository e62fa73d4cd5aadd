// Positions and parts of block text, counted from 1 as the converter's rules count them.
#pragma once

#include <string_view>

namespace plotvex {

// Position (from 1) of the first c at or after position from; 0 when absent.
int findFrom(std::string_view text, char c, int from = 1);

// Position (from 1) of the first occurrence of word at or after from; 0 when absent.
int findText(std::string_view text, std::string_view word, int from = 1);

// The length characters from position start on (fewer at the end of the
// text). A negative length or a start below 1 is failure 5.
std::string_view cut(std::string_view text, int start, int length);

// Everything from position start on; a start below 1 is failure 5.
std::string_view cutFrom(std::string_view text, int start);

// Does text contain the character c anywhere?
inline bool contains(std::string_view text, char c) {
  return text.find(c) != text.npos;
}

}  // namespace plotvex
