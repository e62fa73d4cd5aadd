// Exact mode's board run: every file of a board folder, or the files given,
// recognised by their content and converted into one script, each Gerber file
// on its EAGLE layer and the drill files as vias, holes and slots.
#pragma once

#include <string>
#include <vector>

#include "exact/run/single_file.h"

namespace plotvex {

struct ConverterState;

struct BoardRequest {
  // One folder, or the files of the board.
  std::vector<std::string> paths;
  // --layer NAME=N, as given.
  std::vector<std::string> layerOptions;
  // --preview: BOARD.svg beside the script, a picture of what it draws.
  bool preview = false;
};

// Writes BOARD.SCR and PLVNOTES.SCR in the folder given or the files' folder
// and shows one line for each file. True when the script is complete; false
// (the reason shown) when there is no board to convert.
bool runBoardConversion(ConverterState& state, const BoardRequest& request, UnitSetup unitSetup);

}  // namespace plotvex
