// A console on memory: typed input from a text, screen text collected.
#include "platform/console.h"

namespace plotvex::platform {

MemoryConsole::MemoryConsole(std::string typed) : typed_(std::move(typed)) {}

void MemoryConsole::write(std::string_view text) {
  screen_.append(text);
}

bool MemoryConsole::readLine(std::string& line) {
  line.clear();
  if (next_ >= typed_.size()) return false;
  std::size_t end = typed_.find('\n', next_);
  if (end == std::string::npos) end = typed_.size();
  line.assign(typed_, next_, end - next_);
  next_ = end + 1;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  screen_ += '\n';
  return true;
}

void MemoryConsole::waitKey() {
  if (next_ < typed_.size()) ++next_;
}

}  // namespace plotvex::platform
