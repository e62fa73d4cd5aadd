// Exact mode's reader of the whole Gerber format: bytes in, placed objects out.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "exact/shapes/objects.h"

namespace plotvex::exact {

struct ReaderCounts {
  std::uint64_t lines = 0;     // lines read so far
  std::uint64_t objects = 0;   // objects sent to the sink
  std::uint64_t warnings = 0;  // warnings sent to the sink
  // Objects sent as near as the shapes come to them: under "%SFA2B1*%" a
  // round pen stays round and curves are drawn in straight steps.
  std::uint64_t approximations = 0;
};

// Reads a Gerber file fed in pieces of any size (a block may span pieces)
// and sends each object to the sink as soon as it is complete. Nothing that
// is valid Gerber stops it; anything invalid is a warning and is skipped.
class GerberReader {
 public:
  explicit GerberReader(Sink sink);
  ~GerberReader();
  GerberReader(const GerberReader&) = delete;
  GerberReader& operator=(const GerberReader&) = delete;

  void feed(std::string_view bytes);
  // The end of the input: sends what is still open (a run of draws, a
  // region) and warns when the file had no M02.
  void finish();
  // M02 or M30 was read: the rest of the input is not looked at.
  bool ended() const;
  const ReaderCounts& counts() const;
  // "%IPNEG*%": the image is dark where the file draws nothing.
  bool negativeImage() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace plotvex::exact
