// The G code handler: code numbers, announced codes, G01, G04, G54, quadrant modes, the ends.
#include "gerber/g_codes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/channels.h"
#include "core/converter_state.h"
#include "core/failures.h"
#include "platform/console.h"
#include "scratch_state.h"

namespace plotvex {
namespace {

namespace fs = std::filesystem;

// A millimetre state with divisors 1000, an empty Gerber file on channel 1
// and the script on channel 2.
class GCodeTest : public ScratchStateTest {
 protected:
  // The base set-up runs first, because folder_ is used in each path below. The line number and
  // the two file names are not filler: the prompts and the G04 comment lines print them, so
  // changing one here changes the expected text of several tests.
  void SetUp() override {
    ScratchStateTest::SetUp();
    // Both divisors turn file units into script units: "X5000" becomes 5 and "Y-2500" becomes -2.5
    // in the G01 cases.
    state.xDivisor = 1000;
    state.yDivisor = 1000;
    state.outputScale = 1;
    state.scriptChannel = kScriptFileChannel;
    state.lineNumber = 7;
    state.gerberFileName = "BOARD.GBR";
    state.currentFilePath = "BOARD.SCR";
    // Writing the empty string creates the file with no bytes, so that it exists when the Gerber
    // channel opens it for reading on the next line.
    std::ofstream(folder_ / "BOARD.GBR", std::ios::binary) << "";
    openForReading(state, kGerberChannel, (folder_ / "BOARD.GBR").string());
    openForWriting(state, kScriptFileChannel, (folder_ / "BOARD.SCR").string());
    openForWriting(state, kNotesChannel, (folder_ / "PLVNOTES.SCR").string());
  }

  // The handler takes its block from the state, not as an argument. The rest of the state is kept
  // between calls, so calls in a row behave like blocks that follow each other in a file.
  void handle(const std::string& block) {
    state.block = block;
    handleGCode(state);
  }

  // Closes the script channel before reading, so that the file on disk holds what was written.
  // Call it after the last block that writes to the script.
  std::string script() {
    closeChannel(state, kScriptFileChannel);
    return readFile(folder_ / "BOARD.SCR");
  }

  // Handles block, which must leave the run, and returns how it left.
  ProgramEnd handleToTheEnd(const std::string& block) {
    // Only ProgramEnd is caught. A RunTimeError passes through and fails the calling test.
    try {
      handle(block);
    } catch (const ProgramEnd& end) {
      return end;
    }
    // ADD_FAILURE does not leave the function, so a default ProgramEnd is still returned and the
    // caller's own checks run on it.
    ADD_FAILURE() << block << " did not leave the run";
    return {};
  }
};

struct ShownCase {
  const char* block;
  const char* screen;
};

// The code is the digit run after "G"; "G*" has none and is G00.
TEST_F(GCodeTest, AnnouncedCodesOnlyShowTheirText) {
  // The number is read as a value, so "G031*" is code 31. In "G00X100Y200D02*" the digit run stops
  // at the "X". The texts are compared letter by letter, spelling and missing brackets included.
  const ShownCase cases[] = {
      {"G*", "Move with shutter closed\n"},
      {"G00X100Y200D02*", "Move with shutter closed\n"},
      {"G6*", "Parabolic interpolation(optional)\n"},
      {"G12*", "Linear interpolation 0.01x scale)\n"},
      {"G28*", "Ignore data block. If no valid code appears in next block rever to G01\n"},
      {"G30*", "Circular interpolatiuon (counterclockwise\n"},
      {"G031*", "Circular interpolatiuon (counterclockwise\n"},
      {"G36*", "Turn on Polygon Area fill\n"},
      {"G53*", "Plot symbol referenced by Dnn code rotate 90\xC2\xB0\n"},
      {"G59*", "Ignore data block. If no valid code appears in next block, rever to G01\n"},
      {"G62*", "Programable mirror image\n"},
      {"G90*", "Absolute mode\n"},
      {"G91*", "Incremental mode\n"},
  };
  // The point starts away from zero, so both a move and a reset would show. The X, Y and D fields
  // of the G00 case must leave it at (3, 4) and the operation at 0.
  state.currentX = 3;
  state.currentY = 4;
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.block);
    // The console collects the output of all cases, so only the part added by this block is
    // compared.
    const std::size_t before = console.screen().size();
    handle(c.block);
    EXPECT_EQ(console.screen().substr(before), c.screen);
  }
  EXPECT_EQ(state.currentX, 3.0f);
  EXPECT_EQ(state.currentY, 4.0f);
  EXPECT_EQ(state.currentOperation, 0);
  EXPECT_EQ(script(), "");
}

struct G01Case {
  const char* block;
  float x, y;
  std::int16_t operation;
};

// "G01*" does nothing; any other G01 block moves the current point through
// the plot writer with the fields at the positions of X, Y and D.
TEST_F(GCodeTest, G01FieldsAndTheModalOperation) {
  // The cases form a chain, each starting from the state the one before it left. "G01Y-2500*" has
  // no X and no D, so x stays 5 and the operation stays 1, both set by the case above it.
  const G01Case cases[] = {
      {"G01*", 1, 2, 2},
      {"G1*", 1, 2, 2},
      {"G01X5000D01*", 5, 2, 1},
      {"G01Y-2500*", 5, -2.5f, 1},
      {"G01X1500Y2500D02*", 1.5f, 2.5f, 2},
      {"G01D01*", 1.5f, 2.5f, 1},
  };
  state.currentShape = 1;
  state.currentX = 1;
  state.currentY = 2;
  state.currentOperation = 2;
  for (const G01Case& c : cases) {
    SCOPED_TRACE(c.block);
    handle(c.block);
    EXPECT_EQ(state.currentX, c.x);
    EXPECT_EQ(state.currentY, c.y);
    EXPECT_EQ(state.currentOperation, c.operation);
  }
}

TEST_F(GCodeTest, G01FieldsOutOfOrderAreFailureFive) {
  // The first block has Y before X, the second has Y after D, and the third has neither a D nor a
  // "*" to end its last field.
  for (const char* block : {"G01Y100X200D01*", "G01X100D01Y200*", "G01X100"}) {
    SCOPED_TRACE(block);
    try {
      handle(block);
      ADD_FAILURE() << "no failure";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number, 5);
    }
  }
}

TEST_F(GCodeTest, G04WritesThreeCommentLines) {
  // The whole block, with its "G04", goes to the screen and into the first comment line, beside
  // the current file path from SetUp.
  handle("G04 Title*");
  EXPECT_EQ(console.screen(), "G04 Title*\n");
  EXPECT_EQ(script(),
            "# File BOARD.SCR  from: G04 Title*\r\n"
            "# 12-24-2026\r\n"
            "# Script converter Version PLOTVEX 1.6.0\r\n");
}

TEST_F(GCodeTest, G54WritesTheWidthAsDefined) {
  // Column 0 of an aperture row holds the shape and column 1 the size. Row 11 is a macro aperture,
  // shape 5, with -1 for a size it does not have.
  apertureCell(state.apertures, 10, 0) = 1;
  apertureCell(state.apertures, 10, 1) = 0.25f;
  apertureCell(state.apertures, 11, 0) = 5;
  apertureCell(state.apertures, 11, 1) = -1;
  // This earlier width must survive the macro aperture: D11 sets the current size to -1 but leaves
  // the width at 0.5, which the first script line prints as ".5".
  state.apertureWidth = 0.5f;
  handle("G54D11*");
  EXPECT_EQ(state.currentAperture, 11);
  EXPECT_EQ(state.currentShape, 5);
  EXPECT_EQ(state.apertureWidth, 0.5f);
  EXPECT_EQ(state.currentSize, -1.0f);
  // Set between the two blocks, because the WIRE that D10 opens must start at this point.
  state.currentX = 1.5f;
  state.currentY = -2.25f;
  handle("G54D10*");
  EXPECT_EQ(state.currentShape, 1);
  EXPECT_EQ(state.apertureWidth, 0.25f);
  EXPECT_EQ(state.currentSize, 0.25f);
  EXPECT_EQ(console.screen(), "");
  // The macro aperture opens no WIRE; the circle starts one at the current point.
  EXPECT_EQ(script(),
            "# ChanGe WIDTH  .5 ;\r\n"
            "; WirE    0.25\r\n"
            " (      1.50000      -2.25000)\r\n");
}

TEST_F(GCodeTest, G54OfAnUndefinedApertureWarnsAndGoesOn) {
  // Row 12 was never filled, so its shape and size are both -1. After the prompt the block is
  // carried on to its end, and the script gets a WIRE of width -1.00.
  handle("G54D12*");
  EXPECT_EQ(console.screen(), "G54D12*\nDiameter error in line= 7 \n? \n");
  EXPECT_EQ(state.currentShape, -1);
  EXPECT_EQ(script(), "; WirE   -1.00\r\n (      0.00000       0.00000)\r\n");
}

TEST_F(GCodeTest, G54WithoutStarIsFailureFiveAndAbove2000FailureNine) {
  // The number ends at the "*", so a block without one fails before any aperture is looked up.
  // 2001 is a well-formed number beyond the aperture table.
  const std::pair<const char*, int> cases[] = {{"G54D10", 5}, {"G54D2001*", 9}};
  for (const auto& [block, number] : cases) {
    SCOPED_TRACE(block);
    try {
      handle(block);
      ADD_FAILURE() << "no failure";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number, number);
    }
  }
}

TEST_F(GCodeTest, TheLastQuadrantCodeHolds) {
  // G75 comes first so that the flag is set and the effect of G74 can be seen.
  handle("G75*");
  EXPECT_TRUE(state.multiQuadrant);
  handle("G74*");
  EXPECT_FALSE(state.multiQuadrant);
}

TEST_F(GCodeTest, G55EndsTheRunAfterItsPrompt) {
  const ProgramEnd end = handleToTheEnd("G55*");
  EXPECT_FALSE(end.isStop);
  EXPECT_EQ(console.screen(), "Photo-expose mode\nProgram stopped\n");
  // The run closes its files itself on this way out, so both channels are already closed when the
  // exception reaches the test.
  EXPECT_EQ(state.channels[kGerberChannel].mode, Channel::Mode::Closed);
  EXPECT_EQ(state.channels[kScriptFileChannel].mode, Channel::Mode::Closed);
}

TEST_F(GCodeTest, AnUnknownCodeStops) {
  const ProgramEnd end = handleToTheEnd("G99*");
  // A stop differs from an end by isStop and by naming the place it came from. The prompt takes
  // the line number and the Gerber file name from the state.
  EXPECT_TRUE(end.isStop);
  EXPECT_EQ(end.place, "the G code handler");
  EXPECT_EQ(console.screen(),
            "unknown Gerber function in line  7 of BOARD.GBR\nG99*\nProgram stoped\n");
  EXPECT_EQ(script(), "");
}

}  // namespace
}  // namespace plotvex
