// Flash shapes: the pad lines of circle, rectangle, both obround outlines and the macro hand-off.
#include "script/flash_shapes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/failures.h"
#include "plot_test_state.h"

namespace plotvex {
namespace {

// D20 of one shape flashed at (x, y) from the current point (7, 8); name is
// the test's name, what says it in words.
struct FlashCase {
  const char* name;
  // Goes into SCOPED_TRACE, so a failed check prints it next to the compared texts.
  const char* what;
  int shape;
  // sizeY is also what the state must hold after the flash, so a circle expects -1 there and not a
  // copy of sizeX.
  float sizeX, sizeY = -1;  // -1: the shape has no second size
  // Multiplies coordinates and sizes on their way into the script. The sizes kept in the state
  // stay unscaled.
  float scale = 1;          // 1 for a millimetre script, 1000 for mil
  float x, y;
  // The whole script text, compared byte for byte, so odd letter case, trailing blanks and the CR
  // LF after the last line all count.
  std::string script;
};

// PlotStateTest supplies the state, the aperture helper and the read-back of both output files.
// WithParamInterface adds GetParam, so each row of kFlashCases runs as a test with a fresh
// fixture.
class FlashApertureTest : public PlotStateTest, public ::testing::WithParamInterface<FlashCase> {};

// The aperture is stored in the table under 20 and chosen by number alone. The test never sets the
// active shape or sizes, so flashAperture has to fetch them itself, which the size checks at the
// end confirm.
TEST_P(FlashApertureTest, WritesThePad) {
  const FlashCase& c = GetParam();
  SCOPED_TRACE(c.what);
  define(20, c.shape, c.sizeX, c.sizeY);
  state.currentAperture = 20;
  state.outputScale = c.scale;
  // Away from each flash point in the table, so a flash that moved the current point to its own x
  // would fail the last check.
  state.currentX = 7;
  state.currentY = 8;
  flashAperture(state, c.x, c.y);
  EXPECT_EQ(script(), c.script);
  // A flash by itself leaves PLVNOTES.SCR empty. The notes come from wide wires and rectangle
  // draws.
  EXPECT_EQ(notes(), "");
  // Sizes are compared as stored, before scaling: the mil circle must leave 0.01 here although its
  // script shows a radius of 5.
  EXPECT_EQ(state.apertureSizeX, c.sizeX);
  EXPECT_EQ(state.apertureSizeY, c.sizeY);
  EXPECT_EQ(state.currentX, 7);  // the current point is not the flash's business
}

// Circles are given by centre and a point on the rim: size 1 at (2, 3) gives 2 + 0.5 = 2.5.
// Rectangles are two corners half a size away: 2 by 1 at (5, 0) runs from 4 to 6 and from -0.5 to
// 0.5. Obrounds are eight-cornered wires of width 0. Corners on the long sides lie at 0.7 of half
// the long size, those on the ends at 0.4 of half the short size: 2 by 1 gives 0.7 and 0.2, and
// 0.08 by 0.04 inch at (1, 2) gives 1028 and 2008.
const FlashCase kFlashCases[] = {
    {.name = "CircleInMillimetre",
     .what = "a 1 mm circle at (2, 3)",
     .shape = shape::kCircle,
     .sizeX = 1,
     .x = 2,
     .y = 3,
     .script = crlf({"# Flash aperture shape = 1 Circle", "# BLlitzblende Circle", ";",
                     "CIRCLE 0   (      2.00000       3.00000) (      2.50000       3.00000)"})},
    {.name = "CircleInMil",
     .what = "a 0.01 inch circle at (1.5, 0.25) in mil",
     .shape = shape::kCircle,
     .sizeX = 0.01f,
     .scale = 1000,
     .x = 1.5f,
     .y = 0.25f,
     .script = crlf({"# Flash aperture shape = 1 Circle", "# BLlitzblende Circle", ";",
                     "CIRCLE 0   (   1500.00000     250.00000) (   1505.00000     250.00000)"})},
    {.name = "RectangleInMillimetre",
     .what = "a 2 by 1 rectangle at (5, 0)",
     .shape = shape::kRectangle,
     .sizeX = 2,
     .sizeY = 1,
     .x = 5,
     .y = 0,
     .script = crlf({"# Flash aperture shape = 2 Rectangle", ";",
                     "  REcT (      4.00000      -0.50000) (      6.00000       0.50000);"})},
    {.name = "RectangleInMil",
     .what = "a 0.06 by 0.03 inch rectangle at (1, 0.5) in mil",
     .shape = shape::kRectangle,
     .sizeX = 0.06f,
     .sizeY = 0.03f,
     .scale = 1000,
     .x = 1,
     .y = 0.5f,
     .script = crlf({"# Flash aperture shape = 2 Rectangle", ";",
                     "  REcT (    970.00000     485.00000) (   1030.00000     515.00000);"})},
    {.name = "ObroundAlongXClosesOnItsLastVertexLine",
     .what = "a 2 by 1 obround lies along X and closes on its last vertex line",
     .shape = shape::kObround,
     .sizeX = 2,
     .sizeY = 1,
     .x = 0,
     .y = 0,
     .script = crlf({"# Flash aperture shape = 3 Obround", ";",
                     "WIRE 0 (      1.00000       0.20000) (      0.70000       0.50000) ",
                     "(     -0.70000       0.50000) ", "(     -1.00000       0.20000) ",
                     "(     -1.00000      -0.20000) ", "(     -0.70000      -0.50000) ",
                     "(      0.70000      -0.50000) ", "(      1.00000      -0.20000) ",
                     "(      1.00000       0.20000) ;"})},
    {.name = "ObroundAlongYClosesOnALineOfItsOwn",
     .what = "a 1 by 2 obround lies along Y and closes on a line of its own",
     .shape = shape::kObround,
     .sizeX = 1,
     .sizeY = 2,
     .x = 0,
     .y = 0,
     .script =
         crlf({"# Flash aperture shape = 3 Obround", ";", "WIRE 0 (      0.20000       1.00000) ",
               "(     -0.20000       1.00000) ", "(     -0.50000       0.70000) ",
               "(     -0.50000      -0.70000) ", "(     -0.20000      -1.00000) ",
               "(      0.20000      -1.00000) ", "(      0.50000      -0.70000) ",
               "(      0.50000       0.70000) ", "(      0.20000       1.00000) ", ";"})},
    {.name = "ObroundOfEqualSizesLiesAlongY",
     .what = "an obround of equal sizes takes the outline along Y",
     .shape = shape::kObround,
     .sizeX = 1,
     .sizeY = 1,
     .x = 0,
     .y = 0,
     .script =
         crlf({"# Flash aperture shape = 3 Obround", ";", "WIRE 0 (      0.20000       0.50000) ",
               "(     -0.20000       0.50000) ", "(     -0.50000       0.35000) ",
               "(     -0.50000      -0.35000) ", "(     -0.20000      -0.50000) ",
               "(      0.20000      -0.50000) ", "(      0.50000      -0.35000) ",
               "(      0.50000       0.35000) ", "(      0.20000       0.50000) ", ";"})},
    {.name = "ObroundInMil",
     .what = "a 0.08 by 0.04 inch obround at (1, 2) in mil",
     .shape = shape::kObround,
     .sizeX = 0.08f,
     .sizeY = 0.04f,
     .scale = 1000,
     .x = 1,
     .y = 2,
     .script = crlf({"# Flash aperture shape = 3 Obround", ";",
                     "WIRE 0 (   1040.00000    2008.00000) (   1028.00000    2020.00000) ",
                     "(    972.00000    2020.00000) ", "(    960.00000    2008.00000) ",
                     "(    960.00000    1992.00000) ", "(    972.00000    1980.00000) ",
                     "(   1028.00000    1980.00000) ", "(   1040.00000    1992.00000) ",
                     "(   1040.00000    2008.00000) ;"})},
};

// The generator turns the name field into the test suffix, as in
// Shapes/FlashApertureTest.WritesThePad/CircleInMil. GoogleTest accepts letters, digits and
// underscores there and needs each name to be unique, so the sentence form stays in the what
// field.
INSTANTIATE_TEST_SUITE_P(Shapes, FlashApertureTest, ::testing::ValuesIn(kFlashCases),
                         [](const auto& info) { return std::string(info.param.name); });

using FlashFailureTest = PlotStateTest;

// No define call comes first, so the lookup of aperture 30 is what fails. The order matters: the
// shape comment may be written after the lookup has succeeded, not before it.
TEST_F(FlashFailureTest, AnUndefinedApertureIsFailure9BeforeAnyText) {
  state.currentAperture = 30;  // its cells hold -1
  try {
    flashAperture(state, 1, 1);
    // FAIL returns from the test body, so the checks after the catch are skipped when nothing was
    // thrown.
    FAIL() << "no failure";
  } catch (const RunTimeError& failure) {
    EXPECT_EQ(failure.number, 9);
  }
  // Even the line "# Flash aperture shape" must be absent, which shows that the failure came
  // before the first write.
  EXPECT_EQ(script(), "");
}

// Two routes lead to the script. The shape comment goes straight to the script file's channel,
// while the pad lines go through state.scriptChannel. With that one unopened, the first line
// arrives and the next write fails.
TEST_F(FlashFailureTest, TheShapeCommentGoesToTheScriptFileWhenScriptTextGoesToTheUnopenedChannel) {
  define(20, shape::kCircle, 1);
  state.currentAperture = 20;
  state.scriptChannel = kUnopenedChannel;
  try {
    flashAperture(state, 1, 1);
    FAIL() << "no failure";
  } catch (const RunTimeError& failure) {
    EXPECT_EQ(failure.number, 52);
  }
  // The second comment of a circle, "# BLlitzblende Circle", is missing here, so it already takes
  // the route through scriptChannel.
  EXPECT_EQ(script(), crlf({"# Flash aperture shape = 1 Circle"}));
}

// The name is built from the D-code as "D", the number and ".$M$", so 1234 gives D1234.$M$. A
// capture has to use the same name for the flash to find its macro.
TEST_F(FlashFailureTest, AMacroIsHandedOnUnderItsDCodeFileName) {
  // A macro has no sizes of its own, so both cells get -1. The shape cell is set, and that keeps
  // this aperture from counting as undefined.
  define(1234, shape::kMacro, -1, -1);
  state.currentAperture = 1234;
  state.scriptChannel = kUnopenedChannel;  // both comment lines still reach the script file
  // No macro file was captured: the flash ends in "File not found" naming it.
  try {
    flashAperture(state, 1, 1);
    FAIL() << "no failure";
  } catch (const RunTimeError& failure) {
    EXPECT_EQ(failure.number, 53);
  }
  EXPECT_EQ(state.macroFileName, "D1234.$M$");
  // The path is already set when the open fails, so whoever reports the failure can tell which
  // file was wanted.
  EXPECT_EQ(state.currentFilePath, "D1234.$M$");
  EXPECT_EQ(script(), crlf({"# Flash aperture shape = 5 Macro", "# Macro flash"}));
}

}  // namespace
}  // namespace plotvex
