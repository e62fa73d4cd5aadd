// The output names: DOS names as ever, other names whole, lengths in characters.
#include "app/output_names.h"

#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"
#include "core/converter_state.h"

namespace plotvex {
namespace {

struct NameRow {
  const char* gerber;
  const char* script;
  const char* table;
};

// A DOS name has a stem of at most 8 and an extension of at most 3
// characters; any other name keeps both whole in the script and the table.
constexpr NameRow kNames[] = {
    {"C:\\GERBER\\BOARD.CMP", "C:\\GERBER\\BOARD.SCR", "C:\\GERBER\\BOARD.WHL"},
    {"C:\\GERBER\\TOPLAYER.GBR", "C:\\GERBER\\TOPLAGBR.SCR", "C:\\GERBER\\TOPLAYER.WHL"},
    {"ART", "ART.SCR", "ART.WHL"},
    {"BOARD.GBR", "BOARD.SCR", "BOARD.WHL"},
    {"BOARD1.GBR", "BOARDGBR.SCR", "BOARD1.WHL"},
    {"ARTWORKS", "ARTWO.SCR", "ARTWORKS.WHL"},
    {"clockblock-F_Cu.gbr", "clockblock-F_Cugbr.SCR", "clockblock-F_Cugbr.WHL"},
    {"clockblock-B_Cu.gbr", "clockblock-B_Cugbr.SCR", "clockblock-B_Cugbr.WHL"},
    {"hellboard.front.gbr", "hellboardfront.gbr.SCR", "hellboardfront.gbr.WHL"},
    {"hellboard.fab.gbr", "hellboardfab.gbr.SCR", "hellboardfab.gbr.WHL"},
    {"board.gerber", "boardgerber.SCR", "boardgerber.WHL"},
    {"artworks1", "artworks1.SCR", "artworks1.WHL"},
    {"boards/top.gtl", "boards/top.SCR", "boards/top.WHL"},
    // "é" is two bytes and one character: the stem of six is cut to five
    // whole characters, and one of eight characters (ten bytes) is a DOS stem.
    {"Test\xC3\xA9"
     "1.gbr",
     "Test\xC3\xA9gbr.SCR",
     "Test\xC3\xA9"
     "1.WHL"},
    {"Gr\xC3\xB6\xC3\x9F"
     "e123.gbr",
     "Gr\xC3\xB6\xC3\x9F"
     "egbr.SCR",
     "Gr\xC3\xB6\xC3\x9F"
     "e123.WHL"},
    {"Gr\xC3\xB6\xC3\x9F"
     "e1234.gbr",
     "Gr\xC3\xB6\xC3\x9F"
     "e1234gbr.SCR",
     "Gr\xC3\xB6\xC3\x9F"
     "e1234gbr.WHL"},
    // A byte that starts no well-formed sequence (a single-byte code page) is one character.
    {"Test\xE9"
     "1.gbr",
     "Test\xE9gbr.SCR",
     "Test\xE9"
     "1.WHL"},
};

TEST(OutputNames, ScriptAndTableOfEachName) {
  for (const NameRow& row : kNames) {
    ConverterState state;
    state.gerberFileName = row.gerber;
    buildOutputPaths(state);
    EXPECT_EQ(state.scriptPath, row.script) << row.gerber;
    EXPECT_EQ(state.apertureTablePath, row.table) << row.gerber;
    EXPECT_EQ(state.docScriptPath, state.gerberFolder + "PLVNOTES.SCR") << row.gerber;
  }
}

TEST(OutputNames, CharactersOfUtf8) {
  EXPECT_EQ(characterCount("Test\xC3\xA9"
                           "1"),
            6u);
  EXPECT_EQ(characterCount("\xF0\x9F\x94\x8C"
                           "x"),
            2u);
  // A lead byte cut short by the end counts as a character of its own.
  EXPECT_EQ(characterCount("ab\xE2\x94"), 4u);
  EXPECT_EQ(firstCharacters("Test\xC3\xA9"
                            "1",
                            5),
            "Test\xC3\xA9");
  EXPECT_EQ(firstCharacters("ab\xF0\x9F\x94\x8C"
                            "cd",
                            3),
            "ab\xF0\x9F\x94\x8C");
  EXPECT_EQ(firstCharacters("abc", 5), "abc");
}

struct ArgumentsRow {
  std::vector<std::string> arguments;
  const char* commandLine;
  std::size_t nameEnd;
};

TEST(CommandLine, TheFirstArgumentIsTheFileName) {
  const ArgumentsRow rows[] = {
      {{"BOARD.GBR", "1", "16"}, "BOARD.GBR 1 16", 9},
      {{"my board.gbr", "1", "16"}, "my board.gbr 1 16", 12},
      {{"My Boards/BOARD.GBR"}, "My Boards/BOARD.GBR", 19},
      {{"BOARD.GBR", ""}, "BOARD.GBR ", 9},
      {{"BOARD.GBR", "", "16", "17"}, "BOARD.GBR  16 17", 9},
      // Leading blanks of the line are dropped, whole arguments of them too.
      {{"  BOARD.GBR", "1"}, "BOARD.GBR 1", 9},
      {{"", " ", "BOARD.GBR", "1"}, "BOARD.GBR 1", 9},
      {{}, "", 0},
  };
  for (const ArgumentsRow& row : rows) {
    ConverterState state;
    takeArguments(state, row.arguments);
    EXPECT_EQ(state.commandLine, row.commandLine);
    EXPECT_EQ(state.commandLineNameEnd, row.nameEnd) << row.commandLine;
  }
}

TEST(CommandLine, LayersOutsideTheEditorsRangeTakeTheirDefaults) {
  const std::string digits400(400, '9');
  EXPECT_TRUE(isLayerNumber(layerValue("1")));
  EXPECT_TRUE(isLayerNumber(layerValue("255")));
  EXPECT_TRUE(isLayerNumber(layerValue("255.4")));
  EXPECT_FALSE(isLayerNumber(layerValue("255.5")));  // half to even: 256
  EXPECT_FALSE(isLayerNumber(layerValue("256")));
  EXPECT_FALSE(isLayerNumber(layerValue("0")));
  EXPECT_FALSE(isLayerNumber(layerValue("-5")));
  EXPECT_FALSE(isLayerNumber(layerValue(digits400)));
  EXPECT_FALSE(isLayerNumber(layerValue("-" + digits400)));
  EXPECT_FALSE(isLayerNumber(layerValue("1E400")));
}

}  // namespace
}  // namespace plotvex
