// The progress line: " 37% of BOARD.GBR" after about a second, a few updates a second.
#include "core/progress.h"

#include <algorithm>
#include <cstdio>

#include "core/converter_state.h"
#include "platform/console.h"
#include "platform/files.h"

namespace plotvex {

namespace {
constexpr std::uint64_t kWhole = 100;
}  // namespace

std::string progressText(std::uint64_t bytesRead, std::uint64_t fileSize, const std::string& name) {
  // A file that grows while it is read stays at 100%.
  const std::uint64_t percent =
      fileSize == 0 ? kWhole : std::min(kWhole, bytesRead * kWhole / fileSize);
  char number[8];
  std::snprintf(number, sizeof number, "%3u%%", static_cast<unsigned>(percent));
  return std::string(number) + " of " + name;
}

void startProgress(ConverterState& state) {
  state.progress = Progress{};
  state.progress.fileSize = platform::fileSize(state.channels[kGerberChannel].handle);
  state.progress.startedAt = state.console->milliseconds();
}

void reportProgress(ConverterState& state, std::uint64_t bytesRead) {
  Progress& p = state.progress;
  if (p.fileSize == 0) return;
  const std::int64_t now = state.console->milliseconds();
  if (now - p.startedAt < kProgressDelayMs) return;
  if (p.shownAt >= 0 && now - p.shownAt < kProgressIntervalMs) return;
  p.shownAt = now;
  state.console->showProgress(progressText(bytesRead, p.fileSize, state.gerberFileName));
}

}  // namespace plotvex
