// The letters of Gerber blocks: digits, blanks, upper case and trimming, shared by the block
// readers.
#pragma once

#include <string>
#include <string_view>

namespace plotvex::exact {

inline bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

inline bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// Writers use "%fslax24y24*%" too; codes and letters are read in upper case.
inline char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// " a yb x " -> "AYBX": the fields of a parameter, where blanks say nothing.
inline std::string upperWithoutBlanks(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (!isBlank(c)) out.push_back(upper(c));
  }
  return out;
}

}  // namespace plotvex::exact
