// The clock of the console as text: two digits for each part, four for the year.
#include "core/clock.h"

#include "core/converter_state.h"
#include "platform/console.h"

namespace plotvex {

namespace {

void appendDigits(std::string& out, int value, int count) {
  std::string digits(static_cast<std::size_t>(count), '0');
  for (int i = count - 1; i >= 0 && value > 0; --i, value /= 10) {
    digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
  }
  out += digits;
}

}  // namespace

ClockText readClock(ConverterState& state) {
  const platform::LocalTime now = state.console->now();
  ClockText text;
  appendDigits(text.date, now.month, 2);
  text.date += '-';
  appendDigits(text.date, now.day, 2);
  text.date += '-';
  appendDigits(text.date, now.year, 4);
  appendDigits(text.time, now.hour, 2);
  text.time += ':';
  appendDigits(text.time, now.minute, 2);
  text.time += ':';
  appendDigits(text.time, now.second, 2);
  return text;
}

}  // namespace plotvex
