// The date and time text of the G04 comment lines and the aperture table.
#include "core/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/converter_state.h"
#include "platform/console.h"

namespace plotvex {
namespace {

// A console whose clock shows a chosen moment.
class ClockConsole final : public platform::Console {
 public:
  explicit ClockConsole(platform::LocalTime time) : time_(time) {}
  void write(std::string_view) override {}
  void setColour(int, int) override {}
  void clear() override {}
  bool readLine(std::string&) override { return false; }
  void waitKey() override {}
  void tone(int, int) override {}
  // The same moment comes back on each call, so the expected text does not depend on when the test
  // runs.
  platform::LocalTime now() override { return time_; }
  void pause(int) override {}
  std::int64_t milliseconds() override { return 0; }
  void showProgress(std::string_view) override {}
  void flush() override {}

 private:
  platform::LocalTime time_;
};

// The braces give year, month, day, hour, minute and second, while the date text puts the month
// first: {2027, 1, 2, 0, 0, 0} must give "01-02-2027" and "00:00:00", with zeros filling the short
// parts.
TEST(Clock, TwoDigitsForEachPartFourForTheYear) {
  struct Case {
    platform::LocalTime time;
    const char* date;
    const char* timeOfDay;
  };
  const Case cases[] = {
      {{2026, 12, 24, 13, 5, 9}, "12-24-2026", "13:05:09"},
      {{2027, 1, 2, 0, 0, 0}, "01-02-2027", "00:00:00"},
      {{1999, 10, 31, 23, 59, 59}, "10-31-1999", "23:59:59"},
  };
  for (const Case& c : cases) {
    ClockConsole console(c.time);
    ConverterState state;
    // The state holds only a pointer, so the console has to stay alive until readClock has
    // returned; both last for one round of the loop.
    state.console = &console;
    const ClockText text = readClock(state);
    EXPECT_EQ(text.date, c.date);
    EXPECT_EQ(text.time, c.timeOfDay);
  }
}

}  // namespace
}  // namespace plotvex
