// plotvex: converts an extended Gerber file into an EAGLE script.
#include <string>
#include <vector>

#include "app/driver.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  auto console = plotvex::platform::makeStandardConsole();
  int status = plotvex::runPlotvex(arguments, *console);
  console.reset();
  return status;
}
