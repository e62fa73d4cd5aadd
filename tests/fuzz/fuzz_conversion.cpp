// libFuzzer target: a whole conversion in-process with the fuzz input as the
// Gerber file, "BOARD.GBR 1 16" as the command line (with "--exact" and a low
// object limit in front when built as fuzz_exact) and every prompt answered
// by the end of input.
//
// The run's folder lives in memory (/dev/shm where there is one, else the
// temporary folder) and is kept for the whole fuzzing session: BOARD.GBR is
// rewritten in place and every file the conversion left is removed after the
// run, so each conversion starts in a folder that holds BOARD.GBR alone, as
// a fresh folder would.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/driver.h"
#include "platform/console.h"

namespace fs = std::filesystem;

namespace {

#ifdef PLOTVEX_FUZZ_EXACT
// A low object limit keeps every run short and reaches the stop at the limit.
const std::vector<std::string> kCommandLine{"--exact", "--max-objects", "100000", "BOARD.GBR", "1",
                                            "16"};
#else
const std::vector<std::string> kCommandLine{"BOARD.GBR", "1", "16"};
#endif

const char kGerberName[] = "BOARD.GBR";

std::string scratchParent() {
  std::error_code ignored;
  if (fs::is_directory("/dev/shm", ignored)) return "/dev/shm";
  const char* temporary = std::getenv("TMPDIR");
  return temporary && *temporary ? temporary : "/tmp";
}

struct Folders {
  fs::path scratch;
  // libFuzzer names its corpus folders relative to the folder it was started
  // in, so every run goes back there.
  fs::path started;
};

const char kScratchPrefix[] = "plotvex-fuzz-";

// A fuzzer that ends on a timeout or a crash cannot remove its folder: each
// new one removes the folders of fuzzers no longer running, named by their
// process numbers.
void removeAbandonedFolders(const fs::path& parent) {
  std::error_code ignored;
  const std::string prefix = kScratchPrefix;
  for (const auto& entry : fs::directory_iterator(parent, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t owner = static_cast<pid_t>(std::stol(digits));
    if (kill(owner, 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ignored);
  }
}

const Folders& folders() {
  static const Folders made = [] {
    const fs::path parent = scratchParent();
    removeAbandonedFolders(parent);
    const fs::path folder = parent / (kScratchPrefix + std::to_string(getpid()));
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    if (!fs::create_directory(folder, ignored)) std::abort();
    return Folders{folder, fs::current_path()};
  }();
  return made;
}

// The folder goes when the fuzzer ends normally.
void removeScratch() {
  std::error_code ignored;
  fs::remove_all(folders().scratch, ignored);
}

void removeOutputs(const fs::path& folder) {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored)) {
    if (entry.path().filename() != kGerberName) fs::remove_all(entry.path(), ignored);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folders();
  std::atexit(removeScratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Folders& where = folders();
  if (chdir(where.scratch.c_str()) != 0) std::abort();
  // "wb" cuts the file of the last run to nothing before the new bytes.
  if (FILE* f = std::fopen(kGerberName, "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  plotvex::platform::MemoryConsole console("");
  plotvex::runPlotvex(kCommandLine, console);
  removeOutputs(where.scratch);
  if (chdir(where.started.c_str()) != 0) std::abort();
  return 0;
}
