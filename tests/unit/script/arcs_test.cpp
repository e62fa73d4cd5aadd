// The ARC and CIRCLE lines of G02 and G03, byte for byte, from a G block and the text after it.
#include "script/arcs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/channels.h"
#include "core/converter_state.h"
#include "core/failures.h"
#include "gerber/g_codes.h"
#include "platform/console.h"
#include "scratch_state.h"

namespace plotvex {
namespace {

namespace fs = std::filesystem;

// A millimetre state at (10, 5) with divisors 1000 and a 0.25 aperture, the
// Gerber file holding the bytes after the G block and the script on channel 2.
// The clockwise arc from (10, 5) to (12, 7) about (12, 5), single-quadrant.
constexpr const char* kClockwiseExample =
    "# G02 Clockwise  10          5  12  7  2  0  0 ' ( 12  7 ); \r\n"
    ";;\r\n"
    ";ARC CW  .25 (     10.00000       5.00000) (     14.00000       5.00000) "
    "(     12.00000       7.00000);\r\n"
    "Wire    0.25000 \r\n"
    "(     12.00000       7.00000) \r\n";

class ArcTest : public ScratchStateTest {
 protected:
  void SetUp() override {
    ScratchStateTest::SetUp();
    state.xDivisor = 1000;
    state.yDivisor = 1000;
    state.currentX = 10;
    state.currentY = 5;
    state.currentSize = 0.25f;
    state.apertureWidth = 0.25f;
    state.outputScale = 1;
    state.scriptChannel = kScriptFileChannel;
  }

  // Handles gBlock as the block loop would, with rest as the rest of the file.
  void run(const std::string& gBlock, const std::string& rest) {
    const fs::path gerber = folder_ / "BOARD.GBR";
    std::ofstream(gerber, std::ios::binary) << rest;
    openForReading(state, kGerberChannel, gerber.string());
    openForWriting(state, kScriptFileChannel, (folder_ / "BOARD.SCR").string());
    state.lineNumber = 1;
    state.block = gBlock;
    handleGCode(state);
  }

  std::string script() {
    closeChannel(state, kScriptFileChannel);
    return readFile(folder_ / "BOARD.SCR");
  }
};

TEST_F(ArcTest, ClockwiseArcFromTheBlockAfterG02) {
  run("G02*", "\r\nX12000Y7000I2000J0D01*\r\nX1D02*\r\n");
  EXPECT_EQ(script(), kClockwiseExample);
  EXPECT_EQ(state.block, "X12000Y7000I2000J0D01*");
  EXPECT_EQ(state.currentX, 12.0f);
  EXPECT_EQ(state.currentY, 7.0f);
  EXPECT_EQ(state.lineNumber, 2.0f);
}

// The arc lines of each direction and quadrant mode for "X12000Y7000I2000J-1000D01*".
struct ModeCase {
  const char* gBlock;
  bool multiQuadrant;
  const char* arcLines;
};

TEST_F(ArcTest, EachDirectionAndQuadrantModeHasItsOwnLines) {
  const ModeCase cases[] = {
      {"G02*", false,
       "# G02 Clockwise  10          5  12  7  2 -1  0 ' ( 12  7 ); \r\n;;\r\n"
       ";ARC CW  .25 (     10.00000       5.00000) (     14.00000       3.00000) "
       "(     12.00000       7.00000);\r\n"},
      {"G02*", true,
       "# G02 Clockwise  10          5  12  7  2 -1  0 ' ( 12  7 ); \r\n;;\r\n"
       "ARC CW  .25 (     10.00000       5.00000) (     14.00000       3.00000) "
       "(     12.00000       7.00000);\r\n;\r\n"},
      {"G03*", false,
       "# G03 Counterclockwise  10  5  12  7  2 -1  0 ' ( 12  7 );\r\n;;;\r\n"
       "ARC CCW  .25 (     10.00000       5.00000)(     14.00000       3.00000)\r\n"
       "(     12.00000       7.00000);\r\n"},
      {"G03*", true,
       "# G03 Counterclockwise  10  5  12  7  2 -1  0 ' ( 12  7 );\r\n;;;\r\n"
       "ARC CCW  .25 (     10.00000       5.00000) (     14.00000       3.00000) "
       "(     12.00000       7.00000);\r\n;\r\n;\r\n"},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(std::string(c.gBlock) + " multiQuadrant " + (c.multiQuadrant ? "on" : "off"));
    TearDown();
    SetUp();
    state.multiQuadrant = c.multiQuadrant;
    run(c.gBlock, "\nX12000Y7000I2000J-1000D01*\n");
    EXPECT_EQ(script(),
              std::string(c.arcLines) + "Wire    0.25000 \r\n(     12.00000       7.00000) \r\n");
  }
}

// Only the counter-clockwise single-quadrant arc rounds start plus offset to
// single precision: near 10000 a single cannot hold 0.00004, so its opposite
// point lies one offset, not two, beside the start.
TEST_F(ArcTest, CounterClockwiseSingleQuadrantRoundsTheOppositePointToSingle) {
  state.xDivisor = 100000;
  state.currentX = 10000;
  state.currentY = 0;
  const char* const opposite[][2] = {{"G02*", "(  10000.00008       0.00000)"},
                                     {"G03*", "(  10000.00004       0.00000)"}};
  for (const auto& c : opposite) {
    SCOPED_TRACE(c[0]);
    state.currentX = 10000;
    state.currentY = 0;
    run(c[0], "X1000000000Y0I4J0D01*");
    EXPECT_NE(script().find(c[1]), std::string::npos);
    closeAllChannels(state);
  }
}

TEST_F(ArcTest, FullCircleInMultiQuadrantModeOnly) {
  state.multiQuadrant = true;
  run("G02*", "X10000Y5000I-2500J0D01*");
  EXPECT_EQ(script(),
            "# G02 Clockwise  10          5  10  5 -2.5  0  0 ' ( 10  5 ); \r\n;;\r\n"
            "CIRCle (      7.50000       5.00000) (     10.00000       5.00000);\r\n"
            "Wire    0.25000 \r\n(     10.00000       5.00000) \r\n");
  closeAllChannels(state);

  state.multiQuadrant = true;
  run("G03*", "X10000Y5000I-2500J0D01*");
  EXPECT_EQ(script(),
            "# G03 Counterclockwise  10  5  10  5 -2.5  0  0 ' ( 10  5 );\r\n;;;\r\n"
            "CIRCle (      7.50000       5.00000) (     10.00000       5.00000);\r\n;\r\n"
            "Wire    0.25000 \r\n(     10.00000       5.00000) \r\n");
  closeAllChannels(state);

  // In single-quadrant mode the same block is an ARC back to its start.
  state.multiQuadrant = false;
  run("G02*", "X10000Y5000I-2500J0D01*");
  EXPECT_NE(script().find(";ARC CW  .25 (     10.00000       5.00000) (      5.00000"),
            std::string::npos);
}

// "G02X12000Y7000I2000J0D01*" is its own arc block; the next line is
// left to the block loop.
TEST_F(ArcTest, GBlockWithCoordinatesIsItsOwnArc) {
  run("G02X12000Y7000I2000J0D01*", "X1D02*\r\n");
  EXPECT_EQ(script(), kClockwiseExample);
  EXPECT_EQ(state.block, "G02X12000Y7000I2000J0D01*");
  EXPECT_EQ(state.lineNumber, 1.0f);
}

// The fields as the arc reader cuts them: X and Y to the next letter, I to
// J (K, D), J to K (D), K only shown; missing values keep the point or are 0.
struct FieldCase {
  const char* arcBlock;
  const char* comment;
};

TEST_F(ArcTest, FieldsEndAtTheirNextLetter) {
  const FieldCase cases[] = {
      {"Y7000D01*", "# G02 Clockwise  10          5  10  7  0  0  0 ' ( 10  7 ); "},
      {"X12000Y7000I2000D01*", "# G02 Clockwise  10          5  12  7  2  0  0 ' ( 12  7 ); "},
      {"X12000Y7000J-500D01*", "# G02 Clockwise  10          5  12  7  0 -.5  0 ' ( 12  7 ); "},
      {"X12000Y7000I1500J500K3D01*",
       "# G02 Clockwise  10          5  12  7  1.5  .5  3 ' ( 12  7 ); "},
      {"X12E3Y7000I2000J0D01*", "# G02 Clockwise  10          5  .012  7  2  0  0 ' ( .012  7 ); "},
      {"*", "# G02 Clockwise  10          5  10  5  0  0  0 ' ( 10  5 ); "},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.arcBlock);
    run("G02*", c.arcBlock);
    const std::string text = script();
    EXPECT_EQ(text.substr(0, text.find("\r\n")), c.comment);
    closeAllChannels(state);
    state.currentX = 10;
    state.currentY = 5;
  }
}

TEST_F(ArcTest, EndOfFileGivesAnArcAtTheCurrentPoint) {
  run("G03*", "\r\n\r\n");
  EXPECT_EQ(script(),
            "# G03 Counterclockwise  10  5  10  5  0  0  0 ' ( 10  5 );\r\n;;;\r\n"
            "ARC CCW  .25 (     10.00000       5.00000)(     10.00000       5.00000)\r\n"
            "(     10.00000       5.00000);\r\n"
            "Wire    0.25000 \r\n(     10.00000       5.00000) \r\n");
  EXPECT_EQ(state.block, "");
}

// An offset text with a negative length (I after J, J with neither K nor D
// after it) is failure 5.
TEST_F(ArcTest, OffsetsOutOfOrderAreFailureFive) {
  for (const char* arcBlock : {"X1J2I3D01*", "X1I2J3*", "X1I2*", "X1D01J2*"}) {
    SCOPED_TRACE(arcBlock);
    try {
      run("G02*", arcBlock);
      ADD_FAILURE() << "no failure";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number, 5);
    }
    closeAllChannels(state);
  }
}

// In an inch file every point, offset and width is written in mil.
TEST_F(ArcTest, InchArcsAreWrittenInMil) {
  state.xDivisor = 10000;
  state.yDivisor = 10000;
  state.currentX = 1;
  state.currentY = 0.5f;
  state.currentSize = 0.01f;
  state.apertureWidth = 0.008f;
  state.outputScale = 1000;
  run("G02*", "X12000Y7000I1000J0D01*");
  EXPECT_EQ(script(),
            "# G02 Clockwise  1000        500  1200  700  100  0  0 ' ( 1200  700 ); \r\n"
            ";;\r\n"
            ";ARC CW  10 (   1000.00000     500.00000) (   1200.00000     500.00000) "
            "(   1200.00000     700.00000);\r\n"
            "Wire    8.00000 \r\n"
            "(   1200.00000     700.00000) \r\n");
}

}  // namespace
}  // namespace plotvex
