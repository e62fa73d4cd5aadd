// What both standard consoles share: ANSI colours, the progress line, typed input read ahead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plotvex::platform {

// ESC [ foreground ; background m for the 16-colour text palette
// (background -1 keeps the background).
void appendAnsiColour(std::string& out, int foreground, int background);

// The progress line on standard error: written over itself after a carriage
// return and erased with blanks, so it needs no escape sequence; cut to the
// terminal's width so that it never wraps. Nothing is written when standard
// error is not a terminal.
class ProgressLine {
 public:
  explicit ProgressLine(bool onTerminal) : onTerminal_(onTerminal) {}

  bool shown() const { return shownColumns_ > 0; }

  // write(text) sends text to standard error.
  template <typename Write>
  void show(std::string_view text, int columns, Write write) {
    if (!onTerminal_) return;
    std::string line = "\r";
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
      if (startsCharacter && count + 1 >= static_cast<std::size_t>(columns)) break;
      if (startsCharacter) ++count;
      line += text[i];
    }
    // Blanks over what is left of a longer line before, then back to the end of this one.
    if (shownColumns_ > count) {
      line.append(shownColumns_ - count, ' ');
      line.append(shownColumns_ - count, '\b');
    }
    write(line);
    shownColumns_ = count;
  }

  template <typename Write>
  void erase(Write write) {
    if (shownColumns_ == 0) return;
    write("\r" + std::string(shownColumns_, ' ') + "\r");
    shownColumns_ = 0;
  }

 private:
  bool onTerminal_;
  std::size_t shownColumns_ = 0;
};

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
