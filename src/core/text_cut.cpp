// Positions and parts of block text, counted from 1.
#include "core/text_cut.h"

#include "core/failures.h"

namespace plotvex {

// Translates between positions counted from 1 and string_view offsets. The searches treat a start
// below 1 as 1 and use 0 for no match, while the cuts raise a failure for such a start and give an
// empty view past the end. What they cut is a view into the caller's text, valid only as long as
// that text.
int findFrom(std::string_view text, char c, int from) {
  if (from < 1) from = 1;
  if (static_cast<std::size_t>(from) > text.size()) return 0;
  std::size_t at = text.find(c, static_cast<std::size_t>(from - 1));
  return at == text.npos ? 0 : static_cast<int>(at) + 1;
}

int findText(std::string_view text, std::string_view word, int from) {
  if (from < 1) from = 1;
  if (static_cast<std::size_t>(from) > text.size()) return 0;
  std::size_t at = text.find(word, static_cast<std::size_t>(from - 1));
  return at == text.npos ? 0 : static_cast<int>(at) + 1;
}

std::string_view cut(std::string_view text, int start, int length) {
  if (length < 0 || start < 1) raise(Failure::IllegalFunctionCall);
  if (static_cast<std::size_t>(start) > text.size()) return {};
  // substr stops at the end of the text: cut("ABC", 2, 9) gives "BC".
  return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));
}

std::string_view cutFrom(std::string_view text, int start) {
  if (start < 1) raise(Failure::IllegalFunctionCall);
  if (static_cast<std::size_t>(start) > text.size()) return {};
  return text.substr(static_cast<std::size_t>(start - 1));
}

}  // namespace plotvex
