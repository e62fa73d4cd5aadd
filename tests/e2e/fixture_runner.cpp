// Runs every real Gerber file of the fixture table as "plotvex FILE 1 16" with
// standard input closed, and checks that each ends the way the table says:
// "complete" converts with exit status 0 and a script that has its closing
// lines, "end" and "stop" exit with status 1 after their message; none may
// crash or hang.
//
//   fixture_runner FIXTURES_DIR PLOTVEX SCRATCH_ROOT
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace fs = std::filesystem;

namespace {

// Each usable row of expected.tsv gives a file path, an outcome, a reason and, in its sixth field,
// the exit status. The file is copied into a numbered folder of its own and run there, and the
// checks form one chain, so the first that fails names the problem: time limit, exit status, then
// the script or the screen, depending on the outcome. Failures are printed with the end of their
// screen, and the last line sums up.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream s(line);
  std::string field;
  while (std::getline(s, field, '\t')) fields.push_back(field);
  return fields;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first text in double quotes of the reason: the message the screen must show.
std::string quotedMessage(const std::string& reason) {
  // A reason such as: ends with "No data" early, gives No data. Without a complete pair of quotes
  // the result is empty, and main then skips the message check.
  std::size_t open = reason.find('"');
  if (open == std::string::npos) return {};
  std::size_t close = reason.find('"', open + 1);
  return close == std::string::npos ? std::string() : reason.substr(open + 1, close - open - 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: fixture_runner FIXTURES_DIR PLOTVEX SCRATCH_ROOT\n";
    return 2;
  }
  const fs::path fixtures = fs::absolute(argv[1]);
  const std::string program = fs::absolute(argv[2]).string();
  const fs::path scratchRoot = fs::absolute(argv[3]) / "fixtures";
  std::ifstream table(fixtures / "expected.tsv");
  if (!table) {
    std::cerr << "no " << (fixtures / "expected.tsv") << "\n";
    return 1;
  }
  std::string line;
  std::getline(table, line);  // header
  int checked = 0, failed = 0;
  while (std::getline(table, line)) {
    auto f = splitTabs(line);
    // Short rows are passed over and not counted. A tab at the very end adds no field, so a row
    // whose sixth field is empty has five and is skipped too.
    if (f.size() < 6) continue;
    const std::string& path = f[0];
    const std::string& outcome = f[1];
    const std::string& reason = f[2];
    const int expectedStatus = std::stoi(f[5]);
    // Numbered by row, so files of the same name from different fixture folders cannot meet.
    fs::path folder = scratchRoot / std::to_string(checked);
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string name = fs::path(path).filename().string();
    fs::copy_file(fixtures / path, folder / name);
    RunResult run = runProgram(program, {name, "1", "16"}, folder, nullptr, 120);
    std::string problem;
    if (run.timedOut) {
      problem = "did not end";
    } else if (run.status != expectedStatus) {
      problem = "exit status " + std::to_string(run.status) + ", expected " +
                std::to_string(expectedStatus);
    } else if (outcome == "complete") {
      fs::path script;
      // The notes script shares the extension and must not be taken for the converted one. If no
      // script is found, the text stays empty and fails the trailer check below.
      for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".SCR" && entry.path().filename() != "PLVNOTES.SCR")
          script = entry.path();
      }
      const std::string text = script.empty() ? std::string() : readFile(script);
      const std::string trailer = ";\r\nSET UNDO_LOG ON;\r\nWINDOW FIT;\r\n";
      // The size is tested first because the unsigned subtraction would wrap for a text shorter
      // than the trailer.
      if (text.size() < trailer.size() ||
          text.compare(text.size() - trailer.size(), trailer.size(), trailer) != 0) {
        problem = "the script lacks its closing lines";
      }
    } else {
      const std::string message = quotedMessage(reason);
      if (!message.empty() && run.screen.find(message) == std::string::npos) {
        problem = "the screen does not show \"" + message + "\"";
      } else if ((outcome == "stop") != (run.screen.find("\nSTOP in ") != std::string::npos)) {
        // The test works both ways: "stop" needs a line beginning with "STOP in ", and any other
        // outcome reaching this branch must not have one.
        problem = outcome == "stop" ? "no STOP line" : "a STOP line after an end";
      }
    }
    ++checked;
    if (!problem.empty()) {
      ++failed;
      std::cout << "FAIL " << path << " (" << outcome << ": " << reason << "): " << problem << "\n";
      std::string tail =
          run.screen.size() > 600 ? run.screen.substr(run.screen.size() - 600) : run.screen;
      std::cout << "  screen ends with:\n" << tail << "\n";
    } else {
      fs::remove_all(folder);
    }
  }
  std::cout << checked - failed << " of " << checked << " fixture files end as expected\n";
  // A table without a usable row counts as a failure, not as a pass.
  return failed == 0 && checked > 0 ? 0 : 1;
}
