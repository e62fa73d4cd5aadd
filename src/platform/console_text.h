// What both standard consoles share: ANSI colour sequences and typed input read ahead.
#pragma once

#include <cstddef>
#include <string>

namespace plotvex::platform {

// ESC [ foreground ; background m for the 16-colour text palette
// (background -1 keeps the background).
void appendAnsiColour(std::string& out, int foreground, int background);

// Typed input read ahead from standard input, taken as lines or single bytes.
// fill(data, size) reads up to size bytes and returns how many, 0 at the end.
class TypedInput {
 public:
  template <typename Fill>
  bool readLine(std::string& line, Fill fill) {
    line.clear();
    for (;;) {
      if (pos_ >= size_ && !refill(fill)) return !line.empty();
      const char c = buffer_[pos_++];
      if (c == '\n') break;
      line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

  template <typename Fill>
  void takeByte(Fill fill) {
    if (pos_ < size_ || refill(fill)) ++pos_;
  }

  bool hasBuffered() const { return pos_ < size_; }

 private:
  template <typename Fill>
  bool refill(Fill fill) {
    if (ended_) return false;
    size_ = fill(buffer_, sizeof buffer_);
    pos_ = 0;
    ended_ = size_ == 0;
    return !ended_;
  }

  char buffer_[4096];
  std::size_t pos_ = 0, size_ = 0;
  bool ended_ = false;
};

}  // namespace plotvex::platform
