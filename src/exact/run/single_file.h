// Exact mode's run: the open Gerber file through reader and writer into the open script.
#pragma once

#include <cstddef>

namespace plotvex {

namespace exact::script {
class SignalNames;
}

struct ConverterState;
class ViaSignals;

// The default mode's unit setup (GRID line, sizes, settings), written by
// the caller's own code when the file's first unit is known.
using UnitSetup = void (*)(ConverterState& state, bool inch);

// A board's files share the copper's signal names and its vias, and each
// file of copper is read twice (see ViaSignals): `surveying` for the first
// reading, which writes and shows nothing.
struct BoardReading {
  exact::script::SignalNames& names;
  ViaSignals& vias;
  std::size_t file = 0;
  bool surveying = false;
};

// Runs where the default mode's block loop runs: the files are open, the
// layers chosen and the LAYER lines written; the closing lines, the
// aperture table and the D-code summary follow it as in the default mode.
// A file alone has signal names of its own.
void runExactConversion(ConverterState& state, UnitSetup unitSetup,
                        const BoardReading* board = nullptr);

}  // namespace plotvex
