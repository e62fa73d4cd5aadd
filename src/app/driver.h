// The conversion driver: command line, prompts, names, the run, the closing.
#pragma once

#include <string>
#include <vector>

namespace plotvex {

namespace platform {
class Console;
}

// Runs the whole program on the given arguments (without the program name)
// and returns its exit status. Nothing below this call ends the process.
int runPlotvex(std::vector<std::string> arguments, platform::Console& console);

}  // namespace plotvex
