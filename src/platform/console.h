// The console and the clock: the program's only way to the screen, the keyboard and the time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace plotvex::platform {

struct LocalTime {
  int year, month, day, hour, minute, second;
};

class Console {
 public:
  virtual ~Console() = default;

  // Text goes to the screen as it is; "\n" ends a line.
  virtual void write(std::string_view text) = 0;
  // Colours of the 16-colour text palette; background -1 keeps the background.
  virtual void setColour(int foreground, int background) = 0;
  virtual void clear() = 0;
  // Reads one typed line without its line end; false at the end of input.
  // Where the input does not echo, the line end that Enter would have shown
  // is written.
  virtual bool readLine(std::string& line) = 0;
  // Waits for one key press (one byte of input, or nothing at its end).
  virtual void waitKey() = 0;
  virtual void tone(int frequency, int ticks) = 0;
  virtual LocalTime now() = 0;
  // Waits for seconds on a monotonic clock.
  virtual void pause(int seconds) = 0;
  // Milliseconds of the monotonic clock since some fixed point.
  virtual std::int64_t milliseconds() = 0;
  // A line of progress on standard error, where that is a terminal, written
  // over the last one; not shown beside a screen line that is not ended.
  // Screen text and the end of the console erase it. Nothing of it reaches
  // standard output, a pipe or a file.
  virtual void showProgress(std::string_view text) = 0;
  virtual void flush() = 0;
};

// The console of standard input and output: colours, raw keys and tones
// when they are terminals, plain text otherwise.
std::unique_ptr<Console> makeStandardConsole();

// A console that reads typed input from a text and collects the screen text:
// what tests and the fuzzer drive the converter with. Its clock is fixed.
class MemoryConsole final : public Console {
 public:
  explicit MemoryConsole(std::string typed);
  void write(std::string_view text) override;
  void setColour(int, int) override {}
  void clear() override {}
  bool readLine(std::string& line) override;
  void waitKey() override;
  void tone(int, int) override {}
  LocalTime now() override { return {2026, 12, 24, 13, 5, 9}; }
  void pause(int) override {}
  std::int64_t milliseconds() override { return 0; }
  void showProgress(std::string_view) override {}
  void flush() override {}
  const std::string& screen() const { return screen_; }

 private:
  std::string typed_;
  std::size_t next_ = 0;
  std::string screen_;
};

}  // namespace plotvex::platform
