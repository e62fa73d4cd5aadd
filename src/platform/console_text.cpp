// ANSI colour sequences for the 16-colour text palette.
#include "platform/console_text.h"

namespace plotvex::platform {

namespace {
// Palette index 0 to 7 to the ANSI colour of the same look (1 blue, 4 red...).
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};
}  // namespace

void appendAnsiColour(std::string& out, int foreground, int background) {
  out += "\x1b[";
  out += std::to_string((foreground & 8 ? 90 : 30) + kAnsiOf[foreground & 7]);
  if (background >= 0) {
    out += ';';
    out += std::to_string((background & 8 ? 100 : 40) + kAnsiOf[background & 7]);
  }
  out += 'm';
}

}  // namespace plotvex::platform
