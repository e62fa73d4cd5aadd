// A converter state with the script (channel 2) and PLVNOTES.SCR (channel 6) on temp files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/channels.h"
#include "app/converter_state.h"
#include "platform/console.h"

namespace plotvex {

class PlotStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "plotvex-plot-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    state.console = &console;
    state.gerberFileName = "BOARD.GBR";
    state.wireLayer = 1;
    state.padLayer = 16;
    state.scriptChannel = 2;
    state.lineNumber = 7;
    openForWriting(state, 2, (folder_ / "BOARD.SCR").string());
    openForWriting(state, 6, (folder_ / "PLVNOTES.SCR").string());
  }

  void TearDown() override {
    closeAllChannels(state);
    std::filesystem::remove_all(folder_);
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
    state.scriptChannel = 2;
  }

  std::string script() { return written(2, "BOARD.SCR"); }
  std::string notes() { return written(6, "PLVNOTES.SCR"); }

  ConverterState state;
  platform::MemoryConsole console{""};

 private:
  std::string written(int channel, const char* name) {
    closeChannel(state, channel);
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path folder_;
};

// Each text followed by CR LF.
inline std::string lines(std::initializer_list<const char*> texts) {
  std::string out;
  for (const char* t : texts) out.append(t).append("\r\n");
  return out;
}

}  // namespace plotvex
