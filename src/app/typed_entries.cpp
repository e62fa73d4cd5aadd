// The entries typed at the prompts: a file name or a layer, as the driver takes them.
#include "app/typed_entries.h"

#include "app/command_line.h"
#include "core/text_cut.h"

namespace plotvex {

// Turns text typed at a prompt into a file name or a layer value. Both readers trim blanks first
// or on the way, hand the result back through a reference and return false for a refused entry.
std::string upper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string_view trimBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

bool typedFileName(std::string_view typed, std::string& name) {
  std::string_view text = trimBlanks(typed);
  if (!text.empty() && text.front() == '"') {
    std::size_t close = text.find('"', 1);
    // A missing closing quote is accepted: the rest of the entry is the name, commas included.
    if (close == std::string_view::npos) {
      name = text.substr(1);
      return true;
    }
    // Only blanks may follow the closing quote. A refused entry leaves name as it was.
    if (!trimBlanks(text.substr(close + 1)).empty()) return false;
    name = text.substr(1, close - 1);
    return true;
  }
  if (contains(text, ',')) return false;
  name = text;
  return true;
}

bool typedLayer(std::string_view typed, double& value) {
  if (contains(typed, ',')) return false;
  std::string_view text = trimBlanks(typed);
  if (text.empty()) {
    value = 0;
    return true;
  }
  std::size_t consumed = 0;
  // The value is stored before the check that all of text was taken, so it counts only when the
  // result is true.
  value = layerValue(text, &consumed);
  return consumed == text.size();
}

}  // namespace plotvex
