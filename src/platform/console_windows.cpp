// The console of standard input and output on Windows: virtual-terminal colours
// where the console takes them, raw keys, BEL for tones; plain bytes when redirected.
#include <conio.h>
#include <windows.h>

#include <string>

#include "platform/console.h"
#include "platform/console_text.h"

namespace plotvex::platform {

namespace {

// A console that does not say how wide it is is taken as 80 columns.
constexpr int kDefaultColumns = 80;
// How long a read that Ctrl-C cut short waits for the console's handler thread.
constexpr DWORD kInterruptWaitMs = 100;

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

class WindowsConsole final : public Console {
 public:
  WindowsConsole()
      : out_handle_(GetStdHandle(STD_OUTPUT_HANDLE)),
        in_handle_(GetStdHandle(STD_INPUT_HANDLE)),
        err_handle_(GetStdHandle(STD_ERROR_HANDLE)),
        progress_(isConsole(err_handle_)) {
    DWORD mode = 0;
    outputIsTerminal_ = GetConsoleMode(out_handle_, &mode) != 0;
    if (outputIsTerminal_) {
      SetConsoleOutputCP(CP_UTF8);
      colours_ = SetConsoleMode(out_handle_, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
    } else if (isConsole(err_handle_)) {
      SetConsoleOutputCP(CP_UTF8);
    }
    inputIsTerminal_ = isConsole(in_handle_);
  }

  ~WindowsConsole() override {
    progress_.erase([this](std::string_view text) { writeHandle(err_handle_, text); });
    if (colours_) out_ += "\x1b[0m";
    flush();
  }

  void write(std::string_view text) override {
    if (text.empty()) return;
    progress_.erase([this](std::string_view line) { writeHandle(err_handle_, line); });
    out_.append(text);
    lineOpen_ = text.back() != '\n';
    // On a console the screen is shown as it is written, line by line.
    if (out_.size() >= 1 << 14 || (outputIsTerminal_ && text.find('\n') != text.npos)) flush();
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
    lineOpen_ = false;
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

  std::int64_t milliseconds() override { return static_cast<std::int64_t>(GetTickCount64()); }

  void showProgress(std::string_view text) override {
    if (!progress_.shown() && outputIsTerminal_ && lineOpen_) return;
    // The screen text goes first, so that the line stands below it.
    if (outputIsTerminal_) flush();
    progress_.show(text, consoleColumns(),
                   [this](std::string_view line) { writeHandle(err_handle_, line); });
  }

  void flush() override {
    writeHandle(out_handle_, out_);
    out_.clear();
  }

 private:
  static void writeHandle(HANDLE handle, std::string_view text) {
    const char* data = text.data();
    std::size_t size = text.size();
    while (size > 0) {
      DWORD written = 0;
      if (!WriteFile(handle, data, static_cast<DWORD>(size), &written, nullptr) || written == 0)
        break;
      data += written;
      size -= written;
    }
  }

  int consoleColumns() const {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(err_handle_, &info))
      return info.srWindow.Right - info.srWindow.Left + 1;
    return kDefaultColumns;
  }

  // Ctrl-C cuts a console read short with nothing read, while the console's
  // handler thread notes the interrupt: wait for it, so that the caller ends
  // the run rather than taking the end of input.
  static std::size_t readStandardInput(char* data, std::size_t size) {
    DWORD count = 0;
    if (ReadFile(GetStdHandle(STD_INPUT_HANDLE), data, static_cast<DWORD>(size), &count, nullptr) &&
        count > 0)
      return static_cast<std::size_t>(count);
    if (GetLastError() == ERROR_OPERATION_ABORTED) Sleep(kInterruptWaitMs);
    return 0;
  }

  HANDLE out_handle_;
  HANDLE in_handle_;
  HANDLE err_handle_;
  bool lineOpen_ = false;  // the screen's last line is not ended yet
  bool outputIsTerminal_ = false;
  bool inputIsTerminal_ = false;
  bool colours_ = false;
  std::string out_;
  TypedInput input_;
  ProgressLine progress_;
};

}  // namespace

std::unique_ptr<Console> makeStandardConsole() {
  return std::make_unique<WindowsConsole>();
}

}  // namespace plotvex::platform
