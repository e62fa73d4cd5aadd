// Runs the plotvex program in a folder with typed input, within a time limit.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct RunResult {
  std::string screen;
  int status = -1;
  bool timedOut = false;
};

// typed == nullptr runs with standard input at its end (/dev/null). The
// descriptors in closed (0, 1, 2) are closed when the program starts; with
// 1 among them the screen is empty.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& folder, const std::string* typed,
                     int timeLimitSeconds, const std::vector<int>& closed = {});
