// The console of standard input and output on Windows: virtual-terminal colours
// where the console takes them, raw keys, BEL for tones; plain bytes when redirected.
#include <conio.h>
#include <windows.h>

#include <string>

#include "platform/console.h"
#include "platform/console_text.h"

namespace plotvex::platform {

namespace {

class WindowsConsole final : public Console {
 public:
  WindowsConsole()
      : out_handle_(GetStdHandle(STD_OUTPUT_HANDLE)), in_handle_(GetStdHandle(STD_INPUT_HANDLE)) {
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
    if (colours_) appendAnsiColour(out_, foreground, background);
  }

  void clear() override {
    if (colours_) out_ += "\x1b[2J\x1b[H";
  }

  bool readLine(std::string& line) override {
    flush();
    if (!input_.readLine(line, readStandardInput)) return false;
    // Nothing echoed the typed text: show the line end Enter would have shown.
    if (!inputIsTerminal_) write("\n");
    return true;
  }

  void waitKey() override {
    flush();
    if (inputIsTerminal_ && !input_.hasBuffered()) {
      _getch();
      return;
    }
    input_.takeByte(readStandardInput);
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
      if (!WriteFile(out_handle_, data, static_cast<DWORD>(size), &written, nullptr) ||
          written == 0)
        break;
      data += written;
      size -= written;
    }
    out_.clear();
  }

 private:
  static std::size_t readStandardInput(char* data, std::size_t size) {
    DWORD count = 0;
    return ReadFile(GetStdHandle(STD_INPUT_HANDLE), data, static_cast<DWORD>(size), &count, nullptr)
               ? static_cast<std::size_t>(count)
               : 0;
  }

  HANDLE out_handle_;
  HANDLE in_handle_;
  bool outputIsTerminal_ = false;
  bool inputIsTerminal_ = false;
  bool colours_ = false;
  std::string out_;
  TypedInput input_;
};

}  // namespace

std::unique_ptr<Console> makeStandardConsole() {
  return std::make_unique<WindowsConsole>();
}

}  // namespace plotvex::platform
