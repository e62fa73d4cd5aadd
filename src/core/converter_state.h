// The one state record of a run and its fixed tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/aperture_table.h"
#include "core/channels.h"
#include "core/progress.h"

namespace plotvex {

namespace platform {
class Console;
}

// The version line of the banner, the G04 comment lines and the .WHL file.
inline constexpr std::string_view versionText = "Version PLOTVEX 1.6.0";

// Exact mode stops when a file asks for more objects than this (a draw or an
// outline counted once per segment) unless --max-objects says otherwise:
// forty times the largest real file measured (245,000), and a script of a
// few hundred megabytes where a hostile file's copies would write gigabytes.
inline constexpr std::uint64_t kDefaultMaxObjects = 10'000'000;

struct ConverterState {
  // Driver
  std::string commandLine;             // the arguments joined by blanks, leading blanks dropped
  std::size_t commandLineNameEnd = 0;  // characters of commandLine that are the file name
  std::string gerberFileName;
  // Two jobs: the file the error handler names after a file failure (a
  // channel that names its own file, such as the notes, sets it as it fails),
  // and the file the "# File " line of a G04 comment names: the script, once
  // the files are open. A macro capture names its file only while opening it.
  std::string currentFilePath;
  std::string gerberFolder, gerberStem, gerberExtension;
  std::string scriptPath, apertureTablePath, docScriptPath;
  std::int16_t wireLayer = 0, padLayer = 0;
  std::int16_t showDCodeSummary = 0;
  std::int16_t soundSignals = 0;
  std::int16_t commandLineBlank = 0;
  std::int16_t scriptChannel = 0;
  bool macroFilesWritten = false;  // a *.$M$ file to delete at the end
  bool exactMode = false;          // --exact: the second road, true shapes
  bool dirCommandTyped = false;    // the entry at the prompt was a DIR command
  // --max-objects: where exact mode stops, 0 for nowhere.
  std::uint64_t maxObjects = kDefaultMaxObjects;

  // Reader
  std::string block;
  float lineNumber = 0;
  bool afterCarriageReturn = false;  // the last byte read was a CR: a LF now is its pair
  float currentX = 0, currentY = 0;
  std::int16_t currentOperation = 0;
  float xDivisor = 0, yDivisor = 0;
  std::int16_t currentAperture = 0;
  std::int16_t currentShape = 0;
  float currentSize = 0;
  float apertureWidth = 0;
  float apertureSizeX = 0, apertureSizeY = 0;
  std::int16_t highestDCode = 0;
  ApertureTable apertures;

  // Writer and units
  float outputScale = 1;
  float widthFactor = 0;
  double maxApertureWidth = 0;
  std::string gridCommand = "Mil";
  bool multiQuadrant = false;  // G75 in force (G74 single-quadrant is the default)

  // Macros
  std::string macroFileName;
  std::string macroName;

  // Files and screen
  Channels channels;
  KeptFiles keptFiles;
  platform::Console* console = nullptr;
  int screenColumn = 0;
  Progress progress;
};

}  // namespace plotvex
