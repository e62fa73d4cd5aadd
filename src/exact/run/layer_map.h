// Which EAGLE layer each file of a board goes on: from what the file says of
// itself first (its FileFunction attribute), then from the board's job file,
// then from the file-name conventions of the CAD systems, and a --layer
// option over all of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exact/run/survey.h"
#include "exact/shapes/drills.h"

namespace plotvex::exact {

// What a file is to a board, whatever its CAD system calls it.
enum class Role : std::uint8_t {
  copperTop,
  copperInner,
  copperBottom,
  outline,
  silkTop,
  silkBottom,
  maskTop,
  maskBottom,
  pasteTop,
  pasteBottom,
  docuTop,
  docuBottom,
  drills,
  user,
};

// Where a file's layer came from, for the screen.
enum class LayerSource : std::uint8_t { attribute, jobFile, name, option, none };

struct RoleGuess {
  Role role = Role::user;
  // For inner copper: its place in the stack as the file gives it (L2 of a
  // FileFunction, In1 of a KiCad name, G1 of a Protel extension), which
  // orders the inner layers; only the order counts.
  int stackPlace = 0;
};

// The role a FileFunction value gives ("Copper,L2,Inr" → inner copper at 2);
// none where the value is empty. Values this program does not place (Other,
// Drillmap, Component…) are user layers.
std::optional<RoleGuess> roleFromFileFunction(std::string_view fileFunction);

// The role a file name gives by the conventions of the CAD systems in use;
// none where the name follows none.
std::optional<RoleGuess> roleFromName(std::string_view fileName);

// The plating of a drill file's holes where the holes themselves say none:
// a FileFunction of "NonPlated…" (a Gerber drill file), else what the name
// says (KiCad's and others' separate PTH and NPTH files), else plated.
Plating platingOf(std::string_view fileFunction, std::string_view fileName);

// The FilesAttributes of a Gerber job file: each file it names with its
// FileFunction. A damaged job file gives the entries read before the damage.
struct JobEntry {
  std::string path;
  std::string fileFunction;
};
std::vector<JobEntry> readJobFile(std::string_view json);

// --layer NAME=N: the file named NAME (as given, or its name without the
// folder) goes on layer N.
struct LayerOverride {
  std::string file;
  int layer = 0;
};
// Reads NAME=N; none where it is not of that form or N is not a layer.
std::optional<LayerOverride> parseLayerOverride(std::string_view text);

// A file of the board as the layer plan sees it: its name without the
// folder and what its content is.
struct BoardFile {
  std::string name;
  FileSurvey survey;
};

struct LayerChoice {
  // The EAGLE layer; 0 for a file that is not drawn on one layer (drills,
  // the job file, skipped files).
  int layer = 0;
  // EAGLE's name of the layer; for a user layer (100 on) the name it is
  // defined with, after its file.
  std::string layerName;
  Role role = Role::user;
  LayerSource source = LayerSource::none;
};

struct LayerPlan {
  // One for each file, in the order given.
  std::vector<LayerChoice> choices;
  // Set where no plan can be made (more inner copper layers than EAGLE has).
  std::string error;
};

// The layer of every file. Inner copper goes on 2 to 15 in stack order;
// every file of no EAGLE layer on a user layer from 100 on, in the order
// given.
LayerPlan planLayers(const std::vector<BoardFile>& files, const std::vector<JobEntry>& job,
                     const std::vector<LayerOverride>& overrides);

// EAGLE's own name of one of its layers ("Top", "Route2", "Dimension"…);
// empty for a layer it does not define.
std::string eagleLayerName(int layer);

// The first user layer: EAGLE's own end below it.
constexpr int kFirstUserLayer = 100;
// EAGLE's top and bottom copper, and the inner copper between them.
constexpr int kTopLayer = 1;
constexpr int kBottomLayer = 16;
constexpr int kInnerLayers = kBottomLayer - kTopLayer - 1;
// The highest layer number EAGLE takes.
constexpr int kLastLayer = 255;

}  // namespace plotvex::exact
