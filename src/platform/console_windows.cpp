// The console of standard input and output on Windows: virtual-terminal colours
// where the console takes them, raw keys, BEL for tones; plain bytes when redirected.
#include <conio.h>
#include <windows.h>

#include <string>

#include "platform/console.h"

namespace plotvex::platform {

namespace {

constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

class WindowsConsole final : public Console {
 public:
  WindowsConsole() : out_handle_(GetStdHandle(STD_OUTPUT_HANDLE)), in_handle_(GetStdHandle(STD_INPUT_HANDLE)) {
    DWORD mode = 0;
    outputIsTerminal_ = GetConsoleMode(out_handle_, &mode) != 0;
    if (outputIsTerminal_) {
      SetConsoleOutputCP(CP_UTF8);
      colours_ = SetConsoleMode(out_handle_, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
    }
    DWORD inMode = 0;
    inputIsTerminal_ = GetConsoleMode(in_handle_, &inMode) != 0;
  }

  ~WindowsConsole() override {
    if (colours_) out_ += "\x1b[0m";
    flush();
  }

  void write(std::string_view text) override {
    out_.append(text);
    if (out_.size() >= 1 << 14) flush();
  }

  void setColour(int foreground, int background) override {
    if (!colours_) return;
    out_ += "\x1b[";
    out_ += std::to_string((foreground & 8 ? 90 : 30) + kAnsiOf[foreground & 7]);
    if (background >= 0) {
      out_ += ';';
      out_ += std::to_string((background & 8 ? 100 : 40) + kAnsiOf[background & 7]);
    }
    out_ += 'm';
  }

  void clear() override {
    if (colours_) out_ += "\x1b[2J\x1b[H";
  }

  bool readLine(std::string& line) override {
    flush();
    line.clear();
    for (;;) {
      if (pos_ >= in_.size() && !fill()) return !line.empty() ? finishLine(line) : false;
      char c = in_[pos_++];
      if (c == '\n') return finishLine(line);
      line += c;
    }
  }

  void waitKey() override {
    flush();
    if (inputIsTerminal_ && pos_ >= in_.size()) {
      _getch();
      return;
    }
    if (pos_ < in_.size() || fill()) ++pos_;
  }

  void tone(int, int) override {
    if (outputIsTerminal_) out_ += '\a';
  }

  LocalTime now() override {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
  }

  void pause(int seconds) override {
    flush();
    ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    while (GetTickCount64() < until) Sleep(static_cast<DWORD>(until - GetTickCount64()));
  }

  void flush() override {
    const char* data = out_.data();
    std::size_t size = out_.size();
    while (size > 0) {
      DWORD written = 0;
      if (!WriteFile(out_handle_, data, static_cast<DWORD>(size), &written, nullptr) || written == 0) break;
      data += written;
      size -= written;
    }
    out_.clear();
  }

 private:
  bool fill() {
    if (inputEnded_) return false;
    in_.resize(4096);
    DWORD count = 0;
    if (!ReadFile(in_handle_, in_.data(), static_cast<DWORD>(in_.size()), &count, nullptr)) count = 0;
    in_.resize(count);
    pos_ = 0;
    if (count == 0) inputEnded_ = true;
    return count > 0;
  }

  bool finishLine(std::string& line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inputIsTerminal_) write("\n");
    return true;
  }

  HANDLE out_handle_;
  HANDLE in_handle_;
  bool outputIsTerminal_ = false;
  bool inputIsTerminal_ = false;
  bool colours_ = false;
  bool inputEnded_ = false;
  std::string out_;
  std::string in_;
  std::size_t pos_ = 0;
};

}  // namespace

std::unique_ptr<Console> makeStandardConsole() { return std::make_unique<WindowsConsole>(); }

}  // namespace plotvex::platform
