// The one state record of a run and its fixed tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/channels.h"
#include "app/progress.h"

namespace plotvex {

namespace platform {
class Console;
}

// D-codes 0 to 2000 by six single-precision columns, all -1 at start-up:
// column 0 the shape index, columns 1 and 2 the sizes as written in the file.
struct ApertureTable {
  static constexpr int kRows = 2001;
  static constexpr int kColumns = 6;
  std::array<std::array<float, kColumns>, kRows> cells;
  ApertureTable() {
    for (auto& row : cells) row.fill(-1.0f);
  }
};

// A cell of the table; an index outside it is failure 9.
float& apertureCell(ApertureTable& table, int dCode, int column);

// Shape indices 1 to 5 of column 0; index 0 is empty, others are failure 9.
std::string_view shapeLetter(int index);
std::string_view shapeName(int index);

struct ConverterState {
  // Driver
  std::string versionText = "Version PLOTVEX 1.6.0";
  std::string commandLine;             // the arguments joined by blanks, leading blanks dropped
  std::size_t commandLineNameEnd = 0;  // characters of commandLine that are the file name
  std::string gerberFileName;
  std::string currentFilePath;
  std::string gerberFolder, gerberStem, gerberExtension;
  std::string scriptPath, apertureTablePath, docScriptPath;
  std::int16_t wireLayer = 0, padLayer = 0;
  std::int16_t defaultWireLayer = 101;
  std::int16_t showDCodeSummary = 0;
  std::int16_t soundSignals = 0;
  std::int16_t commandLineBlank = 0;
  std::int16_t scriptChannel = 0;
  std::int16_t macroFilesWritten = 0;
  bool dirCommandTyped = false;  // the entry at the prompt was a DIR command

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
  float altChannelThreshold = -0.2f;
  ApertureTable apertures;

  // Writer and units
  float outputScale = 1;
  float widthFactor = 0;
  double maxApertureWidth = 0;
  std::string gridCommand = "Mil";
  std::int16_t multiQuadrant = 0;

  // Macros
  std::string macroFileName;
  std::string macroName;
  double angleOffset = 22.5;

  // Files and screen
  Channels channels;
  KeptFiles keptFiles;
  platform::Console* console = nullptr;
  int screenColumn = 0;
  Progress progress;
};

}  // namespace plotvex
