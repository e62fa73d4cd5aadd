// The date and time of day as the script and the aperture table show them.
#pragma once

#include <string>

namespace plotvex {

struct ConverterState;

struct ClockText {
  std::string date;  // month-day-year: "12-24-2026"
  std::string time;  // "13:05:09"
};

// Reads the console's clock once, so that a date and time shown together
// belong to one moment.
ClockText readClock(ConverterState& state);

}  // namespace plotvex
