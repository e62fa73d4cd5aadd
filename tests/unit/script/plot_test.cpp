// Draw, move and flash: the script and PLVNOTES.SCR lines of each kind of operation.
#include "script/plot.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/failures.h"
#include "plot_test_state.h"

namespace plotvex {
namespace {

// One call of plotOperation. In the table op 1 draws, 2 moves and 3 flashes, and x and y are the
// absolute target in file units, not a distance from the point before.
struct Step {
  std::int16_t op;
  float x, y;
};

// One aperture, selected, then the steps from the start point; name is the
// test's name, what says it in words.
struct PlotCase {
  const char* name;
  const char* what;
  // The D-code picks the table cell for define and select. It also shows up in some expected
  // notes, such as "Blende D  13'" for a move with aperture 13, so changing it can change the
  // notes text.
  int dCode, shape;
  float sizeX, sizeY = -1;  // -1: the shape has no second size
  // Applied to what is written, not to the size that is compared with the limit of 13.
  float scale = 1;          // 1 for a millimetre script, 1000 for mil
  // Where the first step starts. A draw whose target equals this point has zero length, and
  // several rows set it for that reason.
  float startX = 0, startY = 0;
  // Needs at least one step, because the test reads the last one with back().
  std::vector<Step> steps;
  std::string script;
  // Left out of a row, it demands an empty notes file, so an unexpected note fails the test as
  // well.
  std::string notes = "";
};

// Joins the shared plot state and its helpers with the rows of kPlotCases. Each row gets its own
// fixture, so no wire or aperture carries over from one row to the next.
class PlotOperationTest : public PlotStateTest, public ::testing::WithParamInterface<PlotCase> {};

// Runs the steps of a row one after the other on the same state, then compares both output files
// as a whole. Text that one step leaves open is completed by the next, so the steps of a row
// cannot be checked apart from each other.
TEST_P(PlotOperationTest, WritesTheScriptAndNotes) {
  const PlotCase& c = GetParam();
  SCOPED_TRACE(c.what);
  define(c.dCode, c.shape, c.sizeX, c.sizeY);
  // Comes after define, since a selection takes its shape and sizes from the table cell that
  // define fills.
  select(c.dCode);
  state.outputScale = c.scale;
  // Set after the selection and before the first step, which compares its target with this point
  // to spot a zero-length draw.
  state.currentX = c.startX;
  state.currentY = c.startY;
  for (const Step& s : c.steps) plotOperation(state, s.op, s.x, s.y);
  EXPECT_EQ(script(), c.script);
  EXPECT_EQ(notes(), c.notes);
  // Nothing may reach the screen in these rows. Refusals and stops do write there and have tests
  // of their own below.
  EXPECT_EQ(console.screen(), "");
  // The point ends on the last target after a draw, a move or a flash. It is this function that
  // moves it, as flashAperture leaves it alone.
  EXPECT_EQ(state.currentX, c.steps.back().x);
  EXPECT_EQ(state.currentY, c.steps.back().y);
}

// Wider than 13 means above it: a rectangle of 13 keeps the ordinary lines, one of 14 ends the
// wire first. The stored size is compared, so 0.06 inch, written as 60 mil, is still narrow. A
// rectangle draw writes its vertex, stamps the rectangle there, then starts a new wire at the same
// point: at (20, 0), 14 by 2 covers 13 to 27 and -1 to 1. A move stamps before its wire begins.
// Where the script ends in an open line, that text is added outside crlf, which would end it with
// CR LF.
const PlotCase kPlotCases[] = {
    {.name = "MoveThenDrawWithACircle",
     .what = "a move to (10, 5) and a draw to (12, 5) with a 0.25 mm circle",
     .dCode = 10,
     .shape = shape::kCircle,
     .sizeX = 0.25f,
     .steps = {{2, 10, 5}, {1, 12, 5}},
     .script = crlf({";", "CHA LAY 1 ;", "  WIRE    0.25000 ", "(     10.00000       5.00000)",
                     " (     12.00000       5.00000)"})},
    {.name = "ZeroLengthDrawWithA13mmCircleRepeatsItsVertex",
     .what = "a zero-length draw with a 13 mm circle repeats its vertex",
     .dCode = 10,
     .shape = shape::kCircle,
     .sizeX = 13,
     .startX = 3,
     .startY = 4,
     .steps = {{1, 3, 4}},
     .script = crlf({" (      3.00000       4.00000)", " (      3.00000       4.00000)"})},
    {.name = "ZeroLengthDrawWithA14mmCircleNotesItAndPutsACircle",
     .what =
         "a zero-length draw with a 14 mm circle ends the wire, notes it and puts a circle there",
     .dCode = 11,
     .shape = shape::kCircle,
     .sizeX = 14,
     .startX = 3,
     .startY = 4,
     .steps = {{1, 3, 4}},
     .script = crlf({" (      3.00000       4.00000)", " (      3.00000       4.00000);",
                     "cIrcl 0 (     10.00000       4.00000);", "ch lay  1 ;",
                     "wire      14.00000 (      3.00000       4.00000);"}),
     .notes =
         crlf({"ch lay 20;", "ch size 6;",
               "# Wire width =     14.00000 mm in Blende D  14' (      3.00000       4.00000)"})},
    {.name = "A14mmCircleDrawnElsewhereIsAVertex",
     .what = "a 14 mm circle drawn to another point is an ordinary vertex",
     .dCode = 11,
     .shape = shape::kCircle,
     .sizeX = 14,
     .startX = 3,
     .startY = 4,
     .steps = {{1, 5, 4}},
     .script = crlf({" (      5.00000       4.00000)"})},
    {.name = "RectangleDrawStampsTheRectangleAndNotesTheDraw",
     .what = "a 2 by 1 rectangle draw stamps the rectangle and notes the draw",
     .dCode = 12,
     .shape = shape::kRectangle,
     .sizeX = 2,
     .sizeY = 1,
     .steps = {{1, 5, 0}},
     .script = crlf({" (      5.00000       0.00000)", "CH LAYER  1 ;",
                     "# Flash aperture shape = 2 Rectangle", ";",
                     "  REcT (      4.00000      -0.50000) (      6.00000       0.50000);",
                     "wIre    2.00000 (      5.00000       0.00000)"}),
     .notes = crlf({"CH lay 20;", "CH Size 1;",
                    "# Draw Square > 13mm  2  1 '  (      5.00000       0.00000);"})},
    {.name = "Rectangle13WideIsNotAboveTheLimit",
     .what = "a rectangle exactly 13 wide is not above the limit",
     .dCode = 12,
     .shape = shape::kRectangle,
     .sizeX = 13,
     .sizeY = 1,
     .steps = {{1, 5, 0}},
     .script = crlf({" (      5.00000       0.00000)", "CH LAYER  1 ;",
                     "# Flash aperture shape = 2 Rectangle", ";",
                     "  REcT (     -1.50000      -0.50000) (     11.50000       0.50000);",
                     "wIre   13.00000 (      5.00000       0.00000)"}),
     .notes = crlf({"CH lay 20;", "CH Size 1;",
                    "# Draw Square > 13mm  13  1 '  (      5.00000       0.00000);"})},
    {.name = "RectangleWiderThan13EndsTheWireBeforeTheStamp",
     .what = "a rectangle wider than 13 ends the wire before the stamp",
     .dCode = 13,
     .shape = shape::kRectangle,
     .sizeX = 14,
     .sizeY = 2,
     .steps = {{1, 20, 0}},
     .script = crlf({" (     20.00000       0.00000);", "CH LAY  1 ;",
                     "# Flash aperture shape = 2 Rectangle", ";",
                     "  REcT (     13.00000      -1.00000) (     27.00000       1.00000);",
                     "wiRe   14.00000 (     20.00000       0.00000)"}),
     .notes = crlf({"CH Lay 20;", "CH size 5;",
                    "# Wire width >13 mm =      14.00000 mm  in Blende D  14' (     20.00000       "
                    "0.00000);"})},
    {.name = "ZeroLengthRectangleDrawLeavesItsVertexLineOpen",
     .what = "a zero-length rectangle draw leaves its last vertex line open",
     .dCode = 12,
     .shape = shape::kRectangle,
     .sizeX = 2,
     .sizeY = 1,
     .startX = 5,
     .steps = {{1, 5, 0}},
     .script = crlf({" (      5.00000       0.00000)", "CH LAYER  1 ;",
                     "# Flash aperture shape = 2 Rectangle", ";",
                     "  REcT (      4.00000      -0.50000) (      6.00000       0.50000);",
                     "wIre    2.00000 (      5.00000       0.00000)", "; # same again 2 ;",
                     ";wirE       2.00000 "}) +
               " (      5.00000       0.00000)",
     .notes = crlf({"CH lay 20;", "CH Size 1;",
                    "# Draw Square > 13mm  2  1 '  (      5.00000       0.00000);"})},
    {.name = "MoveWithARectangleStampsItBeforeTheNewWire",
     .what = "a move with a rectangle stamps it before the new wire",
     .dCode = 12,
     .shape = shape::kRectangle,
     .sizeX = 2,
     .sizeY = 1,
     .steps = {{2, 5, 0}},
     .script = crlf({";", "CHA LAY 1 ;", "# Flash aperture shape = 2 Rectangle", ";",
                     "  REcT (      4.00000      -0.50000) (      6.00000       0.50000);",
                     "  WIRE    2.00000 ", "(      5.00000       0.00000)"})},
    {.name = "MoveWithA14mmCircleOpensAWireWithoutWidth",
     .what = "a move with a 14 mm circle opens a wire without a width and notes it",
     .dCode = 11,
     .shape = shape::kCircle,
     .sizeX = 14,
     .steps = {{2, 3, 4}},
     .script = crlf({"chan lay 1 ;", "wire (      3.00000       4.00000)"}),
     .notes =
         crlf({"cha LAYER 20;", "cha SIZE 4;",
               "# Wire > 13mm = 14.00000 mm in Blende D  11' (      3.00000       4.00000);"})},
    {.name = "MoveWithA14By2RectangleStampsItAfterTheLayerLine",
     .what = "a move with a 14 by 2 rectangle stamps it after the layer line",
     .dCode = 13,
     .shape = shape::kRectangle,
     .sizeX = 14,
     .sizeY = 2,
     .steps = {{2, 3, 4}},
     .script = crlf({"chan lay 1 ;", "# Flash aperture shape = 2 Rectangle", ";",
                     "  REcT (     -4.00000       3.00000) (     10.00000       5.00000);",
                     "wire (      3.00000       4.00000)"}),
     .notes =
         crlf({"cha LAYER 20;", "cha SIZE 4;",
               "# Wire > 13mm = 14.00000 mm in Blende D  13' (      3.00000       4.00000);"})},
    {.name = "FlashOnThePadLayerLeavesWirEOpen",
     .what = "a flash puts the pad on the pad layer and leaves WirE open for the next vertex",
     .dCode = 10,
     .shape = shape::kCircle,
     .sizeX = 1,
     .steps = {{3, 2, 3}, {1, 12, 5}},
     .script =
         crlf({";", "CHAN Lay 16 ;", "# Flash aperture shape = 1 Circle", "# BLlitzblende Circle",
               ";", "CIRCLE 0   (      2.00000       3.00000) (      2.50000       3.00000)",
               "CHanGE Lay 1 ;", "WirE  (     12.00000       5.00000)"})},
    {.name = "InchFileWritesMil",
     .what = "an inch file writes coordinates and widths in mil",
     .dCode = 10,
     .shape = shape::kCircle,
     .sizeX = 0.01f,
     .scale = 1000,
     .steps = {{2, 1.5f, 0.25f}, {1, 2, 0.25f}},
     .script = crlf({";", "CHA LAY 1 ;", "  WIRE   10.00000 ", "(   1500.00000     250.00000)",
                     " (   2000.00000     250.00000)"})},
    {.name = "InchRectangleDrawNotesItsSizesAsStored",
     .what = "an inch rectangle draw notes its sizes as stored",
     .dCode = 12,
     .shape = shape::kRectangle,
     .sizeX = 0.06f,
     .sizeY = 0.03f,
     .scale = 1000,
     .steps = {{1, 1, 0.5f}},
     .script = crlf({" (   1000.00000     500.00000)", "CH LAYER  1 ;",
                     "# Flash aperture shape = 2 Rectangle", ";",
                     "  REcT (    970.00000     485.00000) (   1030.00000     515.00000);",
                     "wIre   60.00000 (   1000.00000     500.00000)"}),
     .notes = crlf({"CH lay 20;", "CH Size 1;",
                    "# Draw Square > 13mm  .06  .03 '  (   1000.00000     500.00000);"})},
    {.name = "InchMoveWiderThan13NotesTheDCodeTimes1000",
     .what = "an inch move wider than 13 inch notes the width as stored and the D-code times 1000",
     .dCode = 11,
     .shape = shape::kCircle,
     .sizeX = 14,
     .scale = 1000,
     .steps = {{2, 1, 1}},
     .script = crlf({"chan lay 1 ;", "wire (   1000.00000    1000.00000)"}),
     .notes =
         crlf({"cha LAYER 20;", "cha SIZE 4;",
               "# Wire > 13mm = 14.00000 mm in Blende D%11000' (   1000.00000    1000.00000);"})},
};

// The name field becomes the last part of the test name, as in
// Operations/PlotOperationTest.WritesTheScriptAndNotes/InchFileWritesMil. It therefore has to be
// unique in the table and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Operations, PlotOperationTest, ::testing::ValuesIn(kPlotCases),
                         [](const auto& info) { return std::string(info.param.name); });

using PlotRefusalTest = PlotStateTest;

// An obround cannot be drawn with, but the call returns normally instead of throwing. The draw
// costs one message on the screen and leaves no trace in the script or the notes.
TEST_F(PlotRefusalTest, AnObroundDrawIsRefusedAndTheConversionGoesOn) {
  define(14, shape::kObround, 2, 1);
  select(14);
  plotOperation(state, 1, 5, 6);
  EXPECT_EQ(console.screen(), "Ovale Fahrblende ist nicht zuleassig!\n");
  EXPECT_EQ(script(), "");
  EXPECT_EQ(notes(), "");
  // The point still moves to the target, so the next operation starts from (5, 6) as if the draw
  // had been made.
  EXPECT_EQ(state.currentX, 5);
  EXPECT_EQ(state.currentY, 6);
}

// The stop places are what the driver shows after "STOP in ".
std::string stopPlace(ConverterState& state, std::int16_t op) {
  // The target is fixed at (1, 1). Just ProgramEnd is turned into text here; a RunTimeError would
  // go on to the test and fail it.
  try {
    plotOperation(state, op, 1, 1);
  } catch (const ProgramEnd& end) {
    // ProgramEnd covers two outcomes. A stop carries its place, while an end without a stop gives
    // this marker, so the callers can tell them apart with one string comparison.
    return end.isStop ? end.place : "(an end)";
  }
  // Reached when plotOperation did not throw. The marker matches no expected place, so a missing
  // stop shows up as a readable mismatch.
  return "(returned)";
}

// Unlike the refused obround, a macro as a wire ends the conversion.
TEST_F(PlotRefusalTest, ADrawWithAMacroApertureStops) {
  define(10, shape::kMacro, -1, -1);
  select(10);
  // The block is not parsed here, as the operation comes in as an argument. It is set because the
  // message quotes it.
  state.block = "X1Y1D01*";
  EXPECT_EQ(stopPlace(state, 1), "the draw with a macro aperture");
  // The 5 is the shape number of a macro, and the 7 is the line number that the fixture put into
  // the state.
  EXPECT_EQ(console.screen(),
            "D 10\n 5 \nAperture in Line = 7 \nX1Y1D01*\nin Line with G01 ???\n"
            "Macro used as wire?\n");
  EXPECT_EQ(script(), "");
}

// Neither define nor select is called, so the state still has shape 0. The draw has to notice this
// itself before it writes to the script.
TEST_F(PlotRefusalTest, ADrawBeforeAnyApertureStops) {
  state.block = "X1Y1D01*";
  EXPECT_EQ(stopPlace(state, 1), "the draw without an aperture");
  EXPECT_EQ(console.screen(),
            "Error: no shape defined  1 \nLine  7 = X1Y1D01* of BOARD.GBR\nAperture 1 \n"
            "Shape  0 \nProgram end!\n? \n");
  EXPECT_EQ(script(), "");
  // The stop comes before the current point is updated: it stays at 0 although the draw aimed at
  // 1.
  EXPECT_EQ(state.currentX, 0);
}

// Shape -1 is the mark of an undefined table cell. It must lead to the same stop as the 0 of a
// state in which nothing was selected.
TEST_F(PlotRefusalTest, ADrawWithAnUndefinedApertureStops) {
  state.currentShape = -1;
  state.block = "X1Y1*";
  EXPECT_EQ(stopPlace(state, 1), "the draw without an aperture");
  // Looks for the one line that differs from the test above. The sign takes the place of the
  // leading blank, so 0 prints as "Shape  0 " and -1 as "Shape -1 ".
  EXPECT_NE(console.screen().find("\nShape -1 \n"), std::string::npos);
}

// Tries both sides of the valid range 1 to 3, and 9 as the highest code that still gives this
// stop.
TEST_F(PlotRefusalTest, OperationCodesOtherThanOneToThreeStop) {
  // A defined and selected circle rules out the stops for a missing aperture or a macro, which
  // leaves the operation code as the cause.
  define(10, shape::kCircle, 1);
  select(10);
  state.block = "X1Y1D00*";
  std::string screen;
  for (std::int16_t op : {0, -1, 4, 9}) {
    EXPECT_EQ(stopPlace(state, op), "the plot operation") << op;
    // The console keeps its text between calls, so the expected screen grows by the same two lines
    // for each code and is compared once after the loop.
    screen += "X1Y1D00*\nAperture function unknown.\n";
  }
  EXPECT_EQ(console.screen(), screen);
  EXPECT_EQ(script(), "");
}

// 10 is the first code past the stops for 4 to 9. It takes another way out: the ProgramEnd is not
// a stop, and the message does not quote the block.
TEST_F(PlotRefusalTest, AnOperationCodeAboveNineEndsAsAProgramFault) {
  define(10, shape::kCircle, 1);
  select(10);
  EXPECT_EQ(stopPlace(state, 10), "(an end)");
  EXPECT_EQ(console.screen(), "... das ist ein Programmfehler\n");
  EXPECT_EQ(script(), "");
}

// The aperture itself is valid here, so the failure can come only from the channel. An ordinary
// draw sends its vertex through scriptChannel, and the first write to an unopened channel throws.
TEST_F(PlotRefusalTest, ADrawAfterAnUndefinedSelectionIsFailure52) {
  define(10, shape::kCircle, 1);
  select(10);
  // Set by hand after select, so that the draw finds a usable circle and an unopened channel
  // together.
  state.scriptChannel = kUnopenedChannel;
  try {
    plotOperation(state, 1, 1, 1);
    FAIL() << "no failure";
  } catch (const RunTimeError& failure) {
    // The same number that a flash gives when its pad lines go to the unopened channel.
    EXPECT_EQ(failure.number, 52);
  }
}

}  // namespace
}  // namespace plotvex
