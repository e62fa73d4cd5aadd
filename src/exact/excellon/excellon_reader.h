// Exact mode's reader of Excellon drill files: bytes in, holes and slots out,
// in millimetres.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "exact/shapes/drills.h"

namespace plotvex::exact {

struct DrillSink {
  std::function<void(const Drill&)> drill;
  // Something that is not valid Excellon, skipped: "unknown command QQ skipped".
  std::function<void(std::uint64_t line, std::string_view message)> warning;
};

struct DrillCounts {
  std::uint64_t lines = 0;
  std::uint64_t hits = 0;
  std::uint64_t slots = 0;
  std::uint64_t warnings = 0;
};

// Reads an Excellon file fed in pieces of any size and sends each hole and
// slot as soon as it is read. The plating is what the file says: its
// FileFunction (Plated, NonPlated), the AperFunction before each tool, or
// EasyEDA's and Altium's ";TYPE=PLATED" / ";TYPE=NON_PLATED"; where it says
// nothing, `unsaid` (the caller's guess from the file's name).
class ExcellonReader {
 public:
  ExcellonReader(DrillSink sink, Plating unsaid);
  ~ExcellonReader();
  ExcellonReader(const ExcellonReader&) = delete;
  ExcellonReader& operator=(const ExcellonReader&) = delete;

  void feed(std::string_view bytes);
  // The end of the input: reads a last line without its line end and warns
  // when the file had no M30.
  void finish();
  const DrillCounts& counts() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace plotvex::exact
