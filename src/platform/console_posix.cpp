// The console of standard input and output on POSIX systems: the only file that knows termios.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/console.h"
#include "platform/console_text.h"
#include "platform/files.h"

namespace plotvex::platform {

namespace {

class StandardConsole final : public Console {
 public:
  StandardConsole()
      : outputIsTerminal_(::isatty(STDOUT_FILENO) == 1),
        inputIsTerminal_(::isatty(STDIN_FILENO) == 1) {}

  ~StandardConsole() override {
    if (outputIsTerminal_) out_ += "\x1b[0m";
    flush();
  }

  void write(std::string_view text) override {
    out_.append(text);
    if (out_.size() >= 1 << 14) flush();
  }

  void setColour(int foreground, int background) override {
    if (outputIsTerminal_) appendAnsiColour(out_, foreground, background);
  }

  void clear() override {
    if (outputIsTerminal_) out_ += "\x1b[2J\x1b[H";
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
      termios saved{};
      if (::tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios raw = saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        char c;
        while (::read(STDIN_FILENO, &c, 1) < 0 && errno == EINTR) {
        }
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        return;
      }
    }
    input_.takeByte(readStandardInput);
  }

  void tone(int, int) override {
    if (outputIsTerminal_) out_ += '\a';
  }

  LocalTime now() override {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
  }

  void pause(int seconds) override {
    flush();
    std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::seconds(seconds));
  }

  void flush() override {
    if (out_.empty()) return;
    writeAll(STDOUT_FILENO, out_.data(), out_.size());
    out_.clear();
  }

 private:
  static std::size_t readStandardInput(char* data, std::size_t size) {
    std::size_t count = 0;
    return readSome(STDIN_FILENO, data, size, count) == 0 ? count : 0;
  }

  bool outputIsTerminal_;
  bool inputIsTerminal_;
  std::string out_;
  TypedInput input_;
};

}  // namespace

std::unique_ptr<Console> makeStandardConsole() {
  return std::make_unique<StandardConsole>();
}

}  // namespace plotvex::platform
