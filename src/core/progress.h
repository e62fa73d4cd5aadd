// The progress line of a long conversion: how much of the Gerber file has been read.
#pragma once

#include <cstdint>
#include <string>

namespace plotvex {

struct ConverterState;

struct Progress {
  std::uint64_t fileSize = 0;  // bytes of the Gerber file; 0 shows no line
  std::int64_t startedAt = 0;  // the console's milliseconds when the block loop began
  std::int64_t shownAt = -1;   // when the line was last shown; -1 never
};

// A conversion that runs longer than this shows the line, then updates it
// a few times a second.
inline constexpr std::int64_t kProgressDelayMs = 1000;
inline constexpr std::int64_t kProgressIntervalMs = 250;

// " 37% of BOARD.GBR"
std::string progressText(std::uint64_t bytesRead, std::uint64_t fileSize, const std::string& name);

// Starts the clock as the block loop begins on the open Gerber file (channel 1).
void startProgress(ConverterState& state);

// Called as the Gerber file's input is refilled, with the bytes read so far:
// shows the line on the console when it is due.
void reportProgress(ConverterState& state, std::uint64_t bytesRead);

}  // namespace plotvex
