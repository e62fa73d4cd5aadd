// The words of exact mode's reports.
#include "exact/run/report_text.h"

#include "exact/eagle/script_commands.h"

namespace plotvex::exact::report {

std::string counted(std::uint64_t count, std::string_view one, std::string_view many) {
  // Zero takes the plural too: "0 warnings".
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string commentText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the test below
    // 0x20; the cast keeps such letters from becoming '?'.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = '?';
  }
  return out;
}

std::string quotedSignal(std::string_view name) {
  std::string out;
  script::appendQuotedName(out, name);
  return out;
}

}  // namespace plotvex::exact::report
