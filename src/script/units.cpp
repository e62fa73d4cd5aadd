// The unit setups: the GRID line, the editor settings, the factors from file to script units.

//
// "Grid MM" and "GRID Mil" keep the letter case they have always had: the
// editor reads any case, and every script stays byte for byte the script it was.
#include "script/units.h"

#include "core/converter_state.h"
#include "core/script_units.h"

namespace plotvex {

namespace {

// A selected aperture wider than this, in the file's unit, stops at a
// prompt before its wire starts.
constexpr double kWidestInchAperture = 0.5;
// The width factor of a millimetre file: 1 / 25.4 as the program has always rounded it.
constexpr float kInchPerMillimetre = 0.03937f;

// The five lines after the grid and size lines are the same for both units:
// with wire layer 1 and pad layer 101 they read "SET WIRE_BEND 2;",
// "CHANGE LAYER  1 ;", "SET FILL_LAYER  1 10;", "SET FILL_LAYER  101 10;",
// "SET UNDO_LOG OFF;".
void writeLayerSettings(ConverterState& state) {
  scriptOut(state)
      .text("SET WIRE_BEND 2;")
      .end()
      .text("CHANGE LAYER ")
      .plain(Int(state.wireLayer))
      .text(";")
      .end()
      .text("SET FILL_LAYER ")
      .plain(Int(state.wireLayer))
      .text("10;")
      .end()
      .text("SET FILL_LAYER ")
      .plain(Int(state.padLayer))
      .text("10;")
      .end()
      .text("SET UNDO_LOG OFF;")
      .end();
}

}  // namespace

// "%MOIN*%" or G70: the script is written in mil, 1000 to the inch.
void setInchUnits(ConverterState& state) {
  state.gridCommand = "GRID Mil 50 ON;";
  state.widthFactor = 1;
  state.outputScale = kMilPerInch;
  state.maxApertureWidth = kWidestInchAperture;
  scriptOut(state).text(state.gridCommand).end().text("CHANGE SIZE  40 ;").end();
  writeLayerSettings(state);
}

// "%MOMM*%" or G71: the script is written in millimetre. The scale goes back
// to 1 so that a file switching from inch to millimetre is not drawn 1000
// times too large.
void setMillimetreUnits(ConverterState& state) {
  state.gridCommand = "Grid MM 1.27 ON;";
  state.widthFactor = kInchPerMillimetre;
  state.outputScale = kMillimetreScale;
  state.maxApertureWidth = kWidestWire;
  scriptOut(state)
      .text(state.gridCommand)
      .end()
      .text("CHANGE SIZE ")
      .plain(Single(0.5f))
      .text(";")
      .end();
  writeLayerSettings(state);
}

}  // namespace plotvex
