// A converter state with the script (channel 2) and PLVNOTES.SCR (channel 6) on temp files.
#pragma once

#include "scratch_state.h"

namespace plotvex {

class PlotStateTest : public ScratchStateTest {
 protected:
  void SetUp() override {
    ScratchStateTest::SetUp();
    state.gerberFileName = "BOARD.GBR";
    state.wireLayer = 1;
    state.padLayer = 16;
    state.scriptChannel = kScriptFileChannel;
    state.lineNumber = 7;
    openForWriting(state, kScriptFileChannel, (folder_ / "BOARD.SCR").string());
    openForWriting(state, kNotesChannel, (folder_ / "PLVNOTES.SCR").string());
  }

  // Fills the table row of D-code d as an %AD block would.
  void define(int d, int shape, float sizeX, float sizeY = -1) {
    apertureCell(state.apertures, d, 0) = static_cast<float>(shape);
    apertureCell(state.apertures, d, 1) = sizeX;
    apertureCell(state.apertures, d, 2) = sizeY;
  }

  // What selecting a defined, non-macro D-code leaves in the state.
  void select(int d) {
    state.currentAperture = static_cast<std::int16_t>(d);
    state.currentShape = static_cast<std::int16_t>(apertureCell(state.apertures, d, 0));
    state.currentSize = apertureCell(state.apertures, d, 1);
    state.apertureWidth = state.currentSize;
    state.apertureSizeX = state.currentSize;
    state.apertureSizeY = apertureCell(state.apertures, d, 2);
    state.scriptChannel = kScriptFileChannel;
  }

  std::string script() { return written(kScriptFileChannel, "BOARD.SCR"); }
  std::string notes() { return written(kNotesChannel, "PLVNOTES.SCR"); }

  std::string written(int channel, const char* name) {
    closeChannel(state, channel);
    return readFile(folder_ / name);
  }
};

}  // namespace plotvex
