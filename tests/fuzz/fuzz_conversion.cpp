// libFuzzer target: a whole conversion in-process with the fuzz input as the
// Gerber file, "BOARD.GBR 1 16" as the command line (with "--exact" and a low
// object limit in front when built as fuzz_exact) and every prompt answered
// by the end of input, in a scratch folder emptied after every run.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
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

const fs::path& scratchFolder() {
  static const fs::path folder = [] {
    char pattern[] = "/tmp/plotvex-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) std::abort();
    return fs::path(made);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = scratchFolder();
  // libFuzzer names its corpus folders relative to the folder it was started in.
  const fs::path started = fs::current_path();
  if (chdir(folder.c_str()) != 0) std::abort();
  if (FILE* f = std::fopen("BOARD.GBR", "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  plotvex::platform::MemoryConsole console("");
  plotvex::runPlotvex(kCommandLine, console);
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored))
    fs::remove_all(entry.path(), ignored);
  if (chdir(started.c_str()) != 0) std::abort();
  return 0;
}
