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
#include <sys/stat.h>
#include <unistd.h>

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

const Folders& folders() {
  static const Folders made = [] {
    std::string pattern = scratchParent() + "/plotvex-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return Folders{fs::path(pattern), fs::current_path()};
  }();
  return made;
}

// The folder goes when the fuzzer ends normally (a crash leaves it behind).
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
