// The options of exact mode: which arguments are taken out, as what, and which are refused.
#include "app/exact_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/driver.h"
#include "platform/console.h"

namespace plotvex {
namespace {

// The limit expected when no limit option was given, taken from the constant so that the rows
// still hold if the default changes.
constexpr std::uint64_t kUnchanged = kDefaultMaxObjects;
// All 64 bits set, 18446744073709551615. A longer run of digits is expected to stop at this value,
// neither wrapping round nor being reported as a fault.
constexpr std::uint64_t kLargest = ~std::uint64_t{0};

// One call of takeExactOptions: what goes in, the two settings expected back, and what must remain
// in the vector.
struct OptionsRow {
  std::vector<std::string> arguments;
  bool exactMode;
  std::uint64_t maxObjects;
  std::vector<std::string> rest;  // the arguments left for the command line
};

// The rows pin that a limit alone does not switch exact mode on, that "007" reads as decimal 7,
// and that 0 is an accepted limit. With "--max-objects=9" followed by "--max-objects", "12" the
// result is 12, whichever spelling each one uses.
TEST(ExactOptions, TakenOutAnywhereTheLastLimitCounts) {
  const OptionsRow rows[] = {
      {{"BOARD.GBR", "1", "16"}, false, kUnchanged, {"BOARD.GBR", "1", "16"}},
      {{"-x", "BOARD.GBR", "1", "16"}, true, kUnchanged, {"BOARD.GBR", "1", "16"}},
      {{"BOARD.GBR", "--exact", "1", "-X"}, true, kUnchanged, {"BOARD.GBR", "1"}},
      {{"--exact", "--max-objects", "5", "BOARD.GBR"}, true, 5, {"BOARD.GBR"}},
      {{"BOARD.GBR", "1", "16", "--max-objects=0", "--exact"}, true, 0, {"BOARD.GBR", "1", "16"}},
      {{"--max-objects", "007", "BOARD.GBR"}, false, 7, {"BOARD.GBR"}},
      {{"--max-objects=9", "--max-objects", "12", "B.GBR"}, false, 12, {"B.GBR"}},
      {{"--max-objects", "18446744073709551615"}, false, kLargest, {}},
      {{"--max-objects", "99999999999999999999999999"}, false, kLargest, {}},
      {{"--max-objects", "10", "--max-objects", "20", "T-#"}, false, 20, {"T-#"}},
      // Only the option itself, not a longer word that begins like it.
      {{"--max-objectsX", "BOARD.GBR"}, false, kUnchanged, {"--max-objectsX", "BOARD.GBR"}},
  };
  for (const OptionsRow& row : rows) {
    // takeExactOptions removes the options from the vector it is given, so each row hands over a
    // copy and keeps its own list for the failure label.
    std::vector<std::string> arguments = row.arguments;
    const ExactOptions options = takeExactOptions(arguments);
    const std::string named = row.arguments.empty() ? "" : row.arguments.front();
    EXPECT_EQ(options.fault, "") << named;
    EXPECT_EQ(options.exactMode, row.exactMode) << named;
    EXPECT_EQ(options.maxObjects, row.maxObjects) << named;
    EXPECT_EQ(arguments, row.rest) << named;
  }
}

// No row carries "-x" or "--exact", so exact mode can only come from the board option. Only the
// first "=" ends the option name: "--layer=x.gbr=46" yields the layer entry "x.gbr=46".
TEST(ExactOptions, BoardTakesTheRestAsItsPathsAndImpliesExactMode) {
  struct BoardRow {
    std::vector<std::string> arguments;
    std::vector<std::string> paths;
    std::vector<std::string> layers;
  };
  const BoardRow rows[] = {
      {{"--board", "gerbers"}, {"gerbers"}, {}},
      {{"-b", "a.gtl", "a.gbl", "a.drl"}, {"a.gtl", "a.gbl", "a.drl"}, {}},
      {{"a.gtl", "-B", "a.drl", "--layer", "a.gtl=101"}, {"a.gtl", "a.drl"}, {"a.gtl=101"}},
      {{"--layer=x.gbr=46", "--board", "dir", "--max-objects", "9"}, {"dir"}, {"x.gbr=46"}},
  };
  for (const BoardRow& row : rows) {
    std::vector<std::string> arguments = row.arguments;
    const ExactOptions options = takeExactOptions(arguments);
    const std::string named = row.arguments.front();
    EXPECT_EQ(options.fault, "") << named;
    EXPECT_TRUE(options.boardMode) << named;
    EXPECT_TRUE(options.exactMode) << named;
    EXPECT_EQ(options.boardPaths, row.paths) << named;
    EXPECT_EQ(options.layerOptions, row.layers) << named;
    // In board mode the plain arguments move to boardPaths, from before the option as well as
    // after it, which leaves nothing for the command line.
    EXPECT_TRUE(arguments.empty()) << named;
  }
  // Refused combinations: a board without paths, a layer or preview option without a board, and a
  // layer option without its value. Only the presence of a fault is checked, so its wording may
  // change freely.
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"--board"},
                                             {"BOARD.GBR", "--layer", "x=1"},
                                             {"-b", "dir", "--layer"},
                                             {"--preview", "BOARD.GBR"}}) {
    std::vector<std::string> arguments = bad;
    EXPECT_NE(takeExactOptions(arguments).fault, "") << bad.front();
  }
}

// The preview option may stand before the board option it depends on, and it must not end up among
// the paths.
TEST(ExactOptions, PreviewGoesWithTheBoard) {
  std::vector<std::string> arguments = {"--preview", "-b", "dir"};
  const ExactOptions options = takeExactOptions(arguments);
  EXPECT_EQ(options.fault, "");
  EXPECT_TRUE(options.preview);
  EXPECT_EQ(options.boardPaths, std::vector<std::string>{"dir"});
}

// The fault field holds just the refused value, from which the test builds the full message; an
// empty string selects the message for a missing value.
struct FaultRow {
  std::vector<std::string> arguments;
  const char* fault;
};

TEST(ExactOptions, ABadOrMissingLimitIsNamed) {
  const std::string missing =
      "--max-objects wants a whole number of 0 or more after it (0 lifts the limit)";
  const auto bad = [](const char* value) {
    return "--max-objects wants a whole number of 0 or more, not \"" + std::string(value) +
           "\" (0 lifts the limit)";
  };
  const FaultRow rows[] = {
      {{"--exact", "BOARD.GBR", "--max-objects"}, ""},
      {{"--exact", "BOARD.GBR", "--max-objects="}, ""},
      {{"--max-objects", ""}, ""},
      {{"--max-objects", "12abc"}, "12abc"},
      {{"--max-objects", "-5"}, "-5"},
      {{"--max-objects", "+5"}, "+5"},
      {{"--max-objects", "1e6"}, "1e6"},
      {{"--max-objects", "2.5"}, "2.5"},
      {{"--max-objects", " 5"}, " 5"},
      {{"--max-objects=ten", "BOARD.GBR"}, "ten"},
      // What follows the option is its value, whatever it looks like.
      {{"--exact", "--max-objects", "BOARD.GBR"}, "BOARD.GBR"},
      {{"--max-objects", "--exact", "BOARD.GBR"}, "--exact"},
      // The first bad one is named.
      {{"--max-objects=x", "--max-objects=y"}, "x"},
  };
  for (const FaultRow& row : rows) {
    std::vector<std::string> arguments = row.arguments;
    const ExactOptions options = takeExactOptions(arguments);
    // An option at the end of the line, a bare "=" and an empty argument all count as missing, so
    // the three share one message.
    const std::string wanted = std::string(row.fault).empty() ? missing : bad(row.fault);
    EXPECT_EQ(options.fault, wanted) << row.arguments.back();
  }
}

// Comparing the whole screen, not searching it, proves that neither banner nor prompt was written
// before the return with status 1.
TEST(ExactOptions, ABadLimitEndsTheProgramBeforeTheBanner) {
  platform::MemoryConsole console("");
  EXPECT_EQ(runPlotvex({"--exact", "NO-SUCH.GBR", "--max-objects", "many"}, console), 1);
  EXPECT_EQ(console.screen(),
            "--max-objects wants a whole number of 0 or more, not \"many\" (0 lifts the "
            "limit)\n");
}

TEST(ExactOptions, TheUsageNamesTheOptionAndItsDefault) {
  platform::MemoryConsole console("");
  EXPECT_EQ(runPlotvex({"--max-objects", "3", "--help"}, console), 0);
  EXPECT_NE(console.screen().find("--max-objects N"), std::string::npos);
  // The semicolon closes the number: without it, a usage text showing a longer number that begins
  // with the same digits would pass too.
  EXPECT_NE(console.screen().find("default " + std::to_string(kDefaultMaxObjects) + ";"),
            std::string::npos);
}

}  // namespace
}  // namespace plotvex
