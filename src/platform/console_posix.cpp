// The console of standard input and output on POSIX systems: the only file that knows termios.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/console.h"
#include "platform/files.h"

namespace plotvex::platform {

namespace {

// DOS palette index (0 to 7) to the ANSI colour of the same look.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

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
    if (!outputIsTerminal_) return;
    out_ += "\x1b[";
    out_ += std::to_string((foreground & 8 ? 90 : 30) + kAnsiOf[foreground & 7]);
    if (background >= 0) {
      out_ += ';';
      out_ += std::to_string((background & 8 ? 100 : 40) + kAnsiOf[background & 7]);
    }
    out_ += 'm';
  }

  void clear() override {
    if (outputIsTerminal_) out_ += "\x1b[2J\x1b[H";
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
    if (pos_ < in_.size() || fill()) ++pos_;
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
  bool fill() {
    if (inputEnded_) return false;
    in_.resize(4096);
    std::size_t count = 0;
    if (readSome(STDIN_FILENO, in_.data(), in_.size(), count) != 0) count = 0;
    in_.resize(count);
    pos_ = 0;
    if (count == 0) inputEnded_ = true;
    return count > 0;
  }

  bool finishLine(std::string& line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Nothing echoed the typed text: show the line end Enter would have shown.
    if (!inputIsTerminal_) write("\n");
    return true;
  }

  bool outputIsTerminal_;
  bool inputIsTerminal_;
  bool inputEnded_ = false;
  std::string out_;
  std::string in_;
  std::size_t pos_ = 0;
};

}  // namespace

std::unique_ptr<Console> makeStandardConsole() {
  return std::make_unique<StandardConsole>();
}

}  // namespace plotvex::platform
