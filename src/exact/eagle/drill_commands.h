// Holes and slots as EAGLE script commands: plated holes as VIAs, the others
// as HOLEs, each drill set with CHANGE DRILL; slots as WIREs of the tool's
// width on the Milling layer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "exact/shapes/drills.h"

namespace plotvex::exact {

struct DrillCommandCounts {
  std::uint64_t vias = 0;
  std::uint64_t holes = 0;
  std::uint64_t slots = 0;
};

// Writes in millimetres: the caller sets the grid to MM before the first.
class DrillCommands {
 public:
  // The signal a via joins, by where it lies; empty for none, which lets
  // EAGLE give the via a signal of its own.
  using SignalOf = std::function<std::string(const Drill&)>;
  explicit DrillCommands(SignalOf signalOf = {});

  void write(const Drill& drill, std::string& out);
  const DrillCommandCounts& counts() const { return counts_; }

 private:
  void drillSize(double diameter, std::string& out);

  SignalOf signalOf_;
  DrillCommandCounts counts_;
  std::int64_t drill_ = -1;  // the CHANGE DRILL in force, in fixed steps
  bool millingLayer_ = false;
};

// EAGLE's layer for slots and cut-outs.
constexpr int kMillingLayer = 46;

}  // namespace plotvex::exact
