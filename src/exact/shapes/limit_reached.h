// A limit of exact mode met while the file is read: the run stops there and names the limit.
#pragma once

#include <cstdint>
#include <string>

namespace plotvex::exact {

// Thrown by whatever meets one of exact mode's limits (the objects a file
// asks for; the shapes kept to cut clear polarity from), at once, from
// wherever it stands: the reader lets it pass, and the run catches it. The
// run then keeps what is written (whole commands), ends the script with a
// comment line that says where and why it stopped, shows the summary, the
// message and a STOP line, and the program exits with status 1 after
// flushing and closing every file, as on every stop: no closing lines, no
// aperture table.
struct LimitReached {
  // The place of the STOP line: "the object limit of exact mode" shows
  // "STOP in the object limit of exact mode".
  std::string place;
  // What the file asks for and how to go on, without the line: "the file
  // asks for more than 10000000 objects (--max-objects N raises the limit,
  // 0 lifts it)".
  std::string message;
  // The line of the Gerber file the object that met the limit comes from.
  std::uint64_t line = 0;
};

}  // namespace plotvex::exact
