// A look over a Gerber file for the words that draw clear.
#include "exact/gerber/clear_survey.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace plotvex::exact {

namespace {

// Each word is found at its letter that files use least (P for LPC and
// IPNEG, K for %KO), by memchr, and then compared round it.
struct Word {
  std::string_view text;
  std::size_t rare;  // the index of the letter searched for
};

constexpr std::array<Word, 3> kWords = {{{"LPC", 1}, {"IPNEG", 1}, {"%KO", 1}}};
constexpr std::size_t kLongestWord = 5;

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool wordAt(std::string_view text, std::size_t at, const Word& word) {
  if (at < word.rare || at - word.rare + word.text.size() > text.size()) return false;
  const std::size_t from = at - word.rare;
  for (std::size_t i = 0; i < word.text.size(); ++i) {
    if (upper(text[from + i]) != word.text[i]) return false;
  }
  return true;
}

// The letters searched for: each word's rare letter, in both cases.
constexpr std::array<char, 4> kRareLetters = {'P', 'p', 'K', 'k'};

bool holdsWord(std::string_view text) {
  for (const char c : kRareLetters) {
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
      const void* hit = std::memchr(at, c, static_cast<std::size_t>(end - at));
      if (!hit) break;
      const char* found = static_cast<const char*>(hit);
      const auto where = static_cast<std::size_t>(found - text.data());
      for (const Word& word : kWords) {
        if (word.text[word.rare] == upper(c) && wordAt(text, where, word)) return true;
      }
      at = found + 1;
    }
  }
  return false;
}

}  // namespace

void ClearSurvey::feed(std::string_view piece) {
  if (found_ || piece.empty()) return;
  // A word cut across the pieces lies within the tail and the piece's start.
  std::string seam = tail_;
  seam.append(piece.substr(0, kLongestWord - 1));
  if (holdsWord(seam) || holdsWord(piece)) {
    found_ = true;
    return;
  }
  if (piece.size() >= kLongestWord - 1) {
    tail_.assign(piece.substr(piece.size() - (kLongestWord - 1)));
  } else {
    tail_.append(piece);
    tail_.erase(0, tail_.size() - std::min(tail_.size(), kLongestWord - 1));
  }
}

}  // namespace plotvex::exact
