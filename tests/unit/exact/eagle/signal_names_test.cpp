// Signal names as the editor takes them: characters replaced, names kept
// apart in spite of case, pieces numbered, names quoted in commands.
#include "exact/eagle/signal_names.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "exact/eagle/script_commands.h"

namespace plotvex::exact::script {
namespace {

TEST(SignalNames, ReplacesWhatTheEditorWarnsAgainstByOneUnderscoreEach) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"GND", "GND"},
      {"Net-(U1-Pad1)", "Net-(U1-Pad1)"},
      {"/sheet/+3V3", "/sheet/+3V3"},
      {"O'Neil", "O'Neil"},
      {"A B", "A_B"},
      {"a,b", "a_b"},
      {"x*y?[0]", "x_y__0_"},
      {"-5V", "_5V"},
      {"--5V", "_-5V"},
      {"5V-", "5V-"},
      {"tab\there", "tab_here"},
      {"\xC2\xB5"
       "A",
       "_A"},
      {"\xE2\x82\xAC"
       "1",
       "_1"},
      {"bad\x80", "bad_"},
      {";#", ";#"},
  };
  for (const auto& [net, signal] : cases) EXPECT_EQ(signalText(net), signal) << net;
}

TEST(SignalNames, NamesThatMeetOnceCaseIsFoldedOrCharactersReplacedAreKeptApart) {
  SignalNames names;
  const std::vector<std::pair<std::string, std::string>> cases{
      {"GND", "GND"},
      {"gnd", "gnd_2"},
      {"Gnd", "Gnd_3"},
      {"A B", "A_B"},
      {"A_B", "A_B_2"},
      {"a,b", "a_b_3"},
      {"GND_2", "GND_2_2"},
      {"VCC", "VCC"},
      // A net asked for again (a board's next file) keeps its name.
      {"gnd", "gnd_2"},
      {"GND", "GND"},
  };
  for (const auto& [net, signal] : cases) EXPECT_EQ(names.forNet(net), signal) << net;
}

TEST(SignalNames, PiecesAreNumberedPastNamesTheFileTookAlready) {
  SignalNames names;
  EXPECT_EQ(names.forNet("p$2"), "p$2");
  EXPECT_EQ(names.nextPiece(), "P$1");
  EXPECT_EQ(names.nextPiece(), "P$3");
  EXPECT_EQ(names.nextPiece(), "P$4");
  // A net named after a piece given out comes second, in any case; one
  // that only looks like a piece's name is its own.
  EXPECT_EQ(names.forNet("P$3"), "P$3_2");
  EXPECT_EQ(names.forNet("p$4"), "p$4_2");
  EXPECT_EQ(names.forNet("P$04"), "P$04");
  EXPECT_EQ(names.forNet("P$5"), "P$5");
  EXPECT_EQ(names.nextPiece(), "P$6");
}

TEST(SignalNames, CommandsQuoteTheNameAndDoubleQuotesAndBackslashes) {
  const std::vector<std::pair<std::string, std::string>> cases{{"GND", "'GND'"},
                                                               {"O'Neil", "'O''Neil'"},
                                                               {"a\\b", "'a\\\\b'"},
                                                               {"''", "''''''"},
                                                               {"", "''"}};
  for (const auto& [name, text] : cases) {
    std::string out = "x";
    appendQuotedName(out, name);
    EXPECT_EQ(out, "x" + text) << name;
  }
  const std::vector<Vertex> points{{{0, 0}, 0}, {{100000, 0}, 0}};
  std::string wire;
  appendWire(wire, "O'Neil", 0.25, points);
  EXPECT_EQ(wire, "WIRE 'O''Neil' 0.25 ROUND (0 0) (1 0);\r\n");
  std::string unnamed;
  appendWire(unnamed, "", 0.25, points);
  EXPECT_EQ(unnamed, "WIRE 0.25 ROUND (0 0) (1 0);\r\n");
  const std::vector<Vertex> corners{{{0, 0}, 0}, {{100000, 0}, 0}, {{0, 100000}, 0}};
  std::string polygon;
  appendPolygon(polygon, "P$1", 0.01, corners);
  EXPECT_EQ(polygon, "POLYGON 'P$1' 0.01 (0 0) (1 0) (0 1) (0 0);\r\n");
}

}  // namespace
}  // namespace plotvex::exact::script
