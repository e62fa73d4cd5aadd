// The options of exact mode, taken out of the arguments before the rest is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/converter_state.h"

namespace plotvex {

struct ExactOptions {
  bool exactMode = false;                         // "--exact", "-x"
  std::uint64_t maxObjects = kDefaultMaxObjects;  // "--max-objects N"; 0 lifts the limit
  // "--board", "-b" (exact mode implied): the folder or files of a board, the
  // arguments that follow it that are no options.
  bool boardMode = false;
  std::vector<std::string> boardPaths;
  // "--preview", board mode only: BOARD.svg beside the script.
  bool preview = false;
  // "--layer NAME=N" and "--layer=NAME=N", board mode only.
  std::vector<std::string> layerOptions;
  // The message a bad option ends the program with (status 1), before the
  // banner; empty when the options are good.
  std::string fault;
};

// "--exact", "-x", "--max-objects N" and "--max-objects=N" anywhere on the
// command line: taken out before the rest is read, so that the prompts, the
// single-name mode and the switches work as without them. Of several
// --max-objects the last counts; without --exact the limit is taken and
// does nothing, since the default mode writes no more than its file holds.
// After --board every other argument is a path of the board.
ExactOptions takeExactOptions(std::vector<std::string>& arguments);

}  // namespace plotvex
