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

// typed == nullptr runs with standard input closed (/dev/null).
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& folder, const std::string* typed,
                     int timeLimitSeconds);
