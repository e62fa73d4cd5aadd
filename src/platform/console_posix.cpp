// The console of standard input and output on POSIX systems: the only file that knows termios.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/console.h"
#include "platform/console_text.h"
#include "platform/files.h"
#include "platform/process.h"

namespace plotvex::platform {

namespace {

// A terminal that does not say how wide it is is taken as 80 columns.
constexpr int kDefaultColumns = 80;

class StandardConsole final : public Console {
 public:
  StandardConsole()
      : outputIsTerminal_(::isatty(STDOUT_FILENO) == 1),
        inputIsTerminal_(::isatty(STDIN_FILENO) == 1),
        progress_(::isatty(STDERR_FILENO) == 1) {}

  ~StandardConsole() override {
    progress_.erase(writeError);
    if (outputIsTerminal_) out_ += "\x1b[0m";
    flush();
  }

  void write(std::string_view text) override {
    if (text.empty()) return;
    progress_.erase(writeError);
    out_.append(text);
    lineOpen_ = text.back() != '\n';
    // On a terminal the screen is shown as it is written, line by line.
    if (out_.size() >= 1 << 14 || (outputIsTerminal_ && text.find('\n') != text.npos)) flush();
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
    lineOpen_ = false;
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
        while (::read(STDIN_FILENO, &c, 1) < 0 && errno == EINTR && interruptStatus() == 0) {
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

  std::int64_t milliseconds() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  void showProgress(std::string_view text) override {
    if (!progress_.shown() && outputIsTerminal_ && lineOpen_) return;
    // The screen text goes first, so that the line stands below it.
    if (outputIsTerminal_) flush();
    progress_.show(text, terminalColumns(), writeError);
  }

  void flush() override {
    if (out_.empty()) return;
    writeAll(STDOUT_FILENO, out_.data(), out_.size());
    out_.clear();
  }

 private:
  // A read interrupted by Ctrl-C is the end of typed input; the caller then
  // ends the run.
  static std::size_t readStandardInput(char* data, std::size_t size) {
    for (;;) {
      ssize_t n = ::read(STDIN_FILENO, data, size);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR || interruptStatus() != 0) return 0;
    }
  }

  static void writeError(std::string_view text) {
    writeAll(STDERR_FILENO, text.data(), text.size());
  }

  static int terminalColumns() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return kDefaultColumns;
  }

  bool outputIsTerminal_;
  bool inputIsTerminal_;
  bool lineOpen_ = false;  // the screen's last line is not ended yet
  std::string out_;
  TypedInput input_;
  ProgressLine progress_;
};

}  // namespace

std::unique_ptr<Console> makeStandardConsole() {
  return std::make_unique<StandardConsole>();
}

}  // namespace plotvex::platform
