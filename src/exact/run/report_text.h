// The words of exact mode's reports on the screen and in PLVNOTES.SCR.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plotvex::exact::report {

// "1 piece", "3 pieces".
std::string counted(std::uint64_t count, std::string_view one, std::string_view many);

// Text from a file (a name, a net) for a comment line: nothing in it may end
// the line, so control characters become '?'.
std::string commentText(std::string_view text);

// A signal name in single quotes, as the script writes it.
std::string quotedSignal(std::string_view name);

}  // namespace plotvex::exact::report
