// Runs one end-to-end case folder against the plotvex program and compares
// every output byte for byte (dates and times masked).
//
//   case_runner CASE_DIR PLOTVEX SCRATCH_ROOT [LAUNCHER]
//
// LAUNCHER (such as "wine") runs the program: the same cases then check a
// Windows build. Cases holding a file "posix-only" are skipped there, and
// those holding "windows-only" everywhere else.
//
// With PLOTVEX_WRITE_EXPECTED=1 the actual outputs are written into the
// case's expected/ folder instead: a draft to be checked by hand, line by line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace fs = std::filesystem;

namespace {

// Each case runs in a fresh scratch copy of its in/ folder. What the run leaves goes into one map
// from name to bytes: the screen, the exit status as text, and the files it created. That map
// either becomes the new expected/ folder or is compared with the existing one in both directions.
// Names are relative paths with forward slashes, so the file listings can be matched by key. A
// skipped case also ends with 0; a mismatch or timeout gives 1.
constexpr int kTimeLimitSeconds = 60;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// One argument per line, with blanks and quotes kept as part of it. "a\n\nb\n" gives "a", "" and
// "b": an empty line is an empty argument, but the final line end adds none. A missing file gives
// no arguments.
std::vector<std::string> readArguments(const fs::path& path) {
  std::vector<std::string> args;
  if (!fs::exists(path)) return args;
  std::string text = readFile(path);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    args.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// "12-24-2026" -> "MM-DD-YYYY", "13:05:09" -> "hh:mm:ss"
std::string maskDateAndTime(std::string text) {
  // Each mask is as long as the text it replaces, so later positions stay valid; the jump of 9 or
  // 7 plus the loop's own step lands just behind it.
  for (std::size_t i = 0; i + 8 <= text.size(); ++i) {
    const char* p = text.data() + i;
    if (i + 10 <= text.size() && isDigit(p[0]) && isDigit(p[1]) && p[2] == '-' && isDigit(p[3]) &&
        isDigit(p[4]) && p[5] == '-' && isDigit(p[6]) && isDigit(p[7]) && isDigit(p[8]) &&
        isDigit(p[9])) {
      text.replace(i, 10, "MM-DD-YYYY");
      i += 9;
    } else if (isDigit(p[0]) && isDigit(p[1]) && p[2] == ':' && isDigit(p[3]) && isDigit(p[4]) &&
               p[5] == ':' && isDigit(p[6]) && isDigit(p[7])) {
      text.replace(i, 8, "hh:mm:ss");
      i += 7;
    }
  }
  return text;
}

// Regular files below root, by relative path.
std::map<std::string, fs::path> filesBelow(const fs::path& root) {
  std::map<std::string, fs::path> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), root).generic_string()] = entry.path();
  }
  return files;
}

// Each line keeps its '\n', so a missing last line end counts as a difference: "a\nb" gives "a\n"
// and "b". Empty text gives no lines.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      if (start < text.size()) lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start + 1));
    start = end + 1;
  }
  return lines;
}

// Spells out line ends, so that lines differing only in "\r\n" against "\n" can be told apart in
// the report.
std::string visible(const std::string& line) {
  std::string s;
  for (char c : line) {
    if (c == '\r')
      s += "\\r";
    else if (c == '\n')
      s += "\\n";
    else
      s += c;
  }
  return s;
}

void showDifference(const std::string& name, const std::string& expected,
                    const std::string& actual) {
  auto e = splitLines(expected), a = splitLines(actual);
  std::size_t i = 0;
  while (i < e.size() && i < a.size() && e[i] == a[i]) ++i;
  std::cout << "--- " << name << " differs from line " << i + 1 << ":\n";
  // Shows at most six lines from the first difference; either side may have run out, so each is
  // checked on its own.
  for (std::size_t k = i; k < i + 6 && (k < e.size() || k < a.size()); ++k) {
    if (k < e.size()) std::cout << "  expected " << k + 1 << ": " << visible(e[k]) << "\n";
    if (k < a.size()) std::cout << "  actual   " << k + 1 << ": " << visible(a[k]) << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: case_runner CASE_DIR PLOTVEX SCRATCH_ROOT [LAUNCHER]\n";
    return 2;
  }
  const std::string launcher = argc == 5 ? argv[4] : "";
  const fs::path caseDir = fs::absolute(argv[1]);
  // Made absolute because the child changes into the scratch folder before it starts the program.
  const std::string program = fs::absolute(argv[2]).string();
  const fs::path scratch = fs::absolute(argv[3]) / caseDir.filename();
  const bool writeExpected = std::getenv("PLOTVEX_WRITE_EXPECTED") != nullptr;
  if (!launcher.empty() && fs::exists(caseDir / "posix-only")) {
    std::cout << "skipped: the case needs a POSIX system\n";
    return 0;
  }
  if (launcher.empty() && fs::exists(caseDir / "windows-only")) {
    std::cout << "skipped: the case needs the Windows build\n";
    return 0;
  }

  std::error_code ignored;
  // An earlier run may have left the folder without owner rights, which would block the removal.
  // Errors are ignored since the folder need not exist yet.
  fs::permissions(scratch, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(scratch, ignored);
  fs::create_directories(scratch);
  if (fs::exists(caseDir / "in"))
    fs::copy(caseDir / "in", scratch,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  // Listed from the case folder, not from scratch, so these names tell inputs from files the
  // program adds.
  const auto inputs = filesBelow(caseDir / "in");

  std::string typed;
  const bool hasInput = fs::exists(caseDir / "input");
  if (hasInput) typed = readFile(caseDir / "input");
  std::vector<std::string> commandLine = readArguments(caseDir / "args");
  std::vector<int> closed;
  for (const std::string& stream : readArguments(caseDir / "closed"))
    closed.push_back(std::stoi(stream));
  std::string executable = program;
  // The launcher becomes the executable and the program its first argument, ahead of the case's
  // own arguments.
  if (!launcher.empty()) {
    commandLine.insert(commandLine.begin(), program);
    executable = launcher;
  }
  RunResult run = runProgram(executable, commandLine, scratch, hasInput ? &typed : nullptr,
                             kTimeLimitSeconds, closed);
  if (run.timedOut) {
    std::cout << "the program did not end within " << kTimeLimitSeconds << " s\n";
    return 1;
  }

  std::map<std::string, std::string> actual;
  actual["screen.txt"] = maskDateAndTime(run.screen);
  actual["status"] = std::to_string(run.status) + "\n";
  for (const auto& [name, path] : filesBelow(scratch)) {
    if (inputs.count(name)) continue;
    actual[name] = maskDateAndTime(readFile(path));
  }

  const fs::path expectedDir = caseDir / "expected";
  if (writeExpected) {
    // Cleared first, so an output that is no longer produced does not linger as expected.
    fs::remove_all(expectedDir, ignored);
    for (const auto& [name, bytes] : actual) writeFile(expectedDir / name, bytes);
    std::cout << "wrote " << actual.size() << " expected files: check them by hand\n";
    return 0;
  }

  auto expectedFiles = filesBelow(expectedDir);
  bool same = true;
  for (const auto& [name, path] : expectedFiles) {
    auto found = actual.find(name);
    if (found == actual.end()) {
      std::cout << "--- " << name << " was expected but not written\n";
      same = false;
      continue;
    }
    std::string expected = readFile(path);
    if (expected != found->second) {
      showDifference(name, expected, found->second);
      same = false;
    }
  }
  // The loop above finds missing and differing outputs; this one finds extra ones, which have no
  // expected file to start from.
  for (const auto& [name, bytes] : actual) {
    if (!expectedFiles.count(name)) {
      std::cout << "--- " << name << " was written but not expected\n";
      same = false;
    }
  }
  // After a mismatch the scratch folder stays for inspection; the next run of the case clears it.
  if (same) fs::remove_all(scratch, ignored);
  return same ? 0 : 1;
}
