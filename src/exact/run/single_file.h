// Exact mode's run: the open Gerber file through reader and writer into the open script.
#pragma once

namespace plotvex {

namespace exact::script {
class SignalNames;
}

struct ConverterState;
class ViaSignals;

// The default mode's unit setup (GRID line, sizes, settings), written by
// the caller's own code when the file's first unit is known.
using UnitSetup = void (*)(ConverterState& state, bool inch);

// Runs where the default mode's block loop runs: the files are open, the
// layers chosen and the LAYER lines written; the closing lines, the
// aperture table and the D-code summary follow it as in the default mode.
// The copper's signal names come from `boardNames` where the files of a
// board share them, else the file has its own; a board's `vias` take the
// signals of the copper they meet and join its pieces across the layers.
void runExactConversion(ConverterState& state, UnitSetup unitSetup,
                        exact::script::SignalNames* boardNames = nullptr,
                        ViaSignals* vias = nullptr);

}  // namespace plotvex
