// plotvex: converts an extended Gerber file into an EAGLE script.
#include <string>
#include <vector>

#include "app/driver.h"
#include "platform/console.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  plotvex::platform::openClosedStandardStreams();
  plotvex::platform::catchInterrupts();
  plotvex::platform::keepFreedMemory();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  auto console = plotvex::platform::makeStandardConsole();
  int status = plotvex::runPlotvex(arguments, *console);
  console.reset();
  return status;
}
