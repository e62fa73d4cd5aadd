// Drawing macro flashes from macro files: each record's script lines, labels, scale, failures.
#include "macro/render.h"

#include <gtest/gtest.h>

#include <string>

#include "core/channels.h"
#include "core/failures.h"
#include "scratch_state.h"

namespace plotvex {
namespace {

class RenderTest : public ScratchStateTest {
 protected:
  void SetUp() override {
    ScratchStateTest::SetUp();
    // The script is open before each test body starts, so a single flash needs no preparation. A
    // test with several flashes must open it again for each one.
    openForWriting(state, kScriptFileChannel, "OUT.SCR");
    state.scriptChannel = kScriptFileChannel;
  }

  // Flashes the macro file holding these lines at (1, 2) and gives the script.
  std::string flash(std::initializer_list<std::string_view> macroFile, float x = 1, float y = 2) {
    // The lines become the whole macro file. The first is the header line, usually empty here, and
    // "*" is the end line.
    writeFile("D12.$M$", crlf(macroFile));
    // Written behind the run's back: drop the copy an earlier flash kept.
    state.keptFiles = {};
    renderMacroFlash(state, "D12.$M$", x, y);
    // The file is read back only after closing. Because the channel is closed afterwards, a second
    // flash without reopening it would have nowhere to write.
    closeChannel(state, kScriptFileChannel);
    return readFile("OUT.SCR");
  }
};

TEST_F(RenderTest, CircleExposures) {
  struct Case {
    const char* exposure;
    std::string script;
  };
  // The flash point (1, 2) is the centre, and the second point lies on the rim, one radius to the
  // right: 1 + 0.025.
  const std::string filled =
      "Circ 0 (      1.00000       2.00000) (      1.02500       2.00000);\r\n";
  const std::string width = ";CHa WIDTH    0.00000;\r\n";
  // Exposure 1 draws the filled circle, and 0 an outline 0.01 wide under a label. 2 draws as 1
  // does but notes the reversal first. Any other value, here 3, writes nothing, not even the width
  // line.
  const Case cases[] = {
      {" 1 ", filled + width},
      {" 0 ",
       "# Circle 1\r\nCirc 0.01 (      1.00000       2.00000) (      1.02500       2.00000);\r\n" +
           width},
      {" 2 ", "# Circle reverse Exposure = 2 \r\n" + filled + width},
      {" 3 ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exposure);
    closeAllChannels(state);
    // Opening for writing starts the script afresh, so each case sees only its own lines.
    openForWriting(state, kScriptFileChannel, "OUT.SCR");
    EXPECT_EQ(
        flash({"", "CIRCLE", c.exposure, "      0.02500", "      0.00000", "      0.00000", "*"}),
        c.script);
  }
}

TEST_F(RenderTest, CircleCentreAndWidthLine) {
  state.apertureWidth = 0.25f;
  // The record's centre is added to the flash point: 1 - 0.25 = 0.75 and 2 + 1.5 = 3.5. The rim is
  // at 0.75 + 0.5 = 1.25. The closing line restores the aperture width from the state, not a value
  // from the record.
  EXPECT_EQ(flash({"", "CIRCLE", " 1 ", "      0.50000", "     -0.25000", "      1.50000", "*"}),
            crlf({"Circ 0 (      0.75000       3.50000) (      1.25000       3.50000);",
                  ";CHa WIDTH    0.25000;"}));
}

TEST_F(RenderTest, RectangleAtTheFlashPosition) {
  EXPECT_EQ(
      flash({"RECT", "     -0.10000", "     -0.20000", "      0.10000", "      0.20000", "*"}),
      crlf({"Rect (      0.90000       1.80000) (      1.10000       2.20000);"}));
}

TEST_F(RenderTest, PolygonStartsOnTheWireLineAndEndsWithTheWidth) {
  state.apertureWidth = 0.5f;
  // A count of 3 is followed by four points, because the first is repeated to close the outline.
  // The reader must take one pair more than the count says. The second point is 1 - 0.41419 and 2
  // + 0.41419.
  EXPECT_EQ(flash({"", "OCTAGON", " 3 ", "      0.00000", "      0.58576", "     -0.41419",
                   "      0.41419", "     -0.58576", "      0.00000", "      0.00000",
                   "      0.58576", "*"}),
            crlf({"# Macro Polygon (OCTAGON)", "WIRE 0(      1.00000       2.58576) ",
                  "(      0.58581       2.41419) ", "(      0.41424       2.00000) ",
                  "(      1.00000       2.58576) ", ";CHaN WIDTh       0.50000;"}));
}

TEST_F(RenderTest, VectorLinesOnTheDiagonalArePulledIn) {
  struct Case {
    const char* keyword;
    const char* x1;
    const char* y1;
    const char* x2;
    const char* y2;
    std::string script;
  };
  // The diagonal is judged by the record's own coordinates, before the flash point is added. A
  // line from (0, 1) to (1, 2) has the same slope but is not on y = x, so it keeps its ends. On
  // the diagonal each end moves inwards by half the width in x and y: with 0.01 that is 0.005, so
  // 1 becomes 1.00500 and 2 becomes 1.99500. Which way it moves depends on the direction of the
  // line, as the vector 20 case shows.
  const Case cases[] = {
      // Not on the diagonal: the full end points, on two lines.
      {"LINE_VECTOR2", "-0.05", "0", "0.05", "0",
       "# Line vector 2\r\nwire       0.01000 (      0.95000       2.00000) \r\n"
       "(      1.05000       2.00000);\r\n"},
      {"LINE_VECTOR2", "0", "1", "1", "2",
       "# Line vector 2\r\nwire       0.01000 (      1.00000       3.00000) \r\n"
       "(      2.00000       4.00000);\r\n"},
      // Both ends on y = x.
      {"LINE_VECTOR2", "0", "0", "1", "1",
       "# Line vector 2\r\nwire       0.01000 (      1.00500       2.00500) "
       "(      1.99500       2.99500);\r\n"},
      // Each end the mirror of the other across y = x, running down to the right.
      {"LINE_VECTOR2", "0", "1", "1", "0",
       "# Line vector 2\r\nwire       0.01000 (      1.00500       2.99500) "
       "(      1.99500       2.00500);\r\n"},
      // Vector 20 carries the label line, empty without a header keyword.
      {"LINE_VECTOR20", "1", "1", "0", "0",
       "# Line vector 20\r\nTEXT '' (      1.00000       2.00000);\r\n"
       "wire       0.01000 (      1.99500       2.99500) (      1.00500       2.00500);\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + c.x1 + "," + c.y1 + " " + c.x2 + "," + c.y2);
    closeAllChannels(state);
    openForWriting(state, kScriptFileChannel, "OUT.SCR");
    // All cases use width 0.01, exposure 1 and rotation 0, so only the end points and the keyword
    // make the difference.
    EXPECT_EQ(flash({"", c.keyword, " 1 ", "0.01", c.x1, c.y1, c.x2, c.y2, "0", "*"}), c.script);
  }
}

TEST_F(RenderTest, CentreLineKeepsOrExchangesWidthAndHeight) {
  struct Case {
    const char* rotation;
    const char* corners;
  };
  // Captured from "21,1,0.08,0.04,0,0,rot*": the box -0.08, -0.04, 0.08, 0.04.
  const Case cases[] = {
      {"0", "RECt (      0.96000       1.98000) (      1.04000       2.02000);"},
      {"90", "RECt (      0.96000       1.98000) (      1.04000       2.02000);"},
      {"180", "RECt (      0.98000       1.96000) (      1.02000       2.04000);"},
      {"270", "RECt (      0.98000       1.96000) (      1.02000       2.04000);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    closeAllChannels(state);
    openForWriting(state, kScriptFileChannel, "OUT.SCR");
    EXPECT_EQ(flash({"", "LINE_CENTER21", " 1 ", "     -0.08000", "     -0.04000", "      0.08000",
                     "      0.04000", c.rotation, "*"}),
              crlf({"# Line center 21", "TEXT '' (      1.00000       2.00000);", c.corners}));
  }
}

TEST_F(RenderTest, AnnulusAndThermalLabels) {
  // A header keyword may also stand between records. It draws nothing itself but sets the label
  // for the records after it, so the second one changes 'Annul' to 'Therm'.
  EXPECT_EQ(flash({"ANNULUS", "LINE_CENTER21", " 1 ", "-0.08", "-0.04", "0.08", "0.04", "0",
                   "THERMAL", "LINE_VECTOR20", " 1 ", "0.01", "-0.05", "0", "0.05", "0", "0", "*"}),
            crlf({"# Line center 21", "TEXT 'Annul' (      1.00000       2.00000);",
                  "RECt (      0.96000       1.98000) (      1.04000       2.02000);",
                  "# Line vector 20", "TEXT 'Therm' (      1.00000       2.00000);",
                  "wire       0.01000 (      0.95000       2.00000) ",
                  "(      1.05000       2.00000);"}));
}

// Inch files: the script is in mil, so every position, size and width is
// taken times 1000, the outline width 0.01 inch of exposure 0 too. The rim
// point 1.2 + 0.025 is a double and shows the single centre's last digits.
TEST_F(RenderTest, InchScriptScalesEveryValue) {
  // The flash point, the record values and the aperture width all stay in inch. For example, the
  // width 0.01 is written as 10.00000.
  state.outputScale = 1000;
  state.apertureWidth = 0.01f;
  // One file holds each kind of record, so a value left unscaled in any of them would show. The
  // keyword at the top labels both the vector 20 and the centre line, although other records stand
  // between. The polygon with a count of 1 still has two points. The vector starts at 1.1 + 0.005
  // inch, which is 1105.
  EXPECT_EQ(
      flash({"THERMAL",
             "CIRCLE",
             " 0 ",
             "      0.02500",
             "      0.10000",
             "      0.00000",
             "RECT",
             "-0.1",
             "-0.2",
             "0.1",
             "0.2",
             "OCTAGON",
             " 1 ",
             "0.5",
             "0",
             "0.5",
             "0",
             "LINE_VECTOR20",
             " 1 ",
             "0.01",
             "0",
             "0",
             "1",
             "1",
             "0",
             "LINE_CENTER21",
             " 1 ",
             "-0.08",
             "-0.04",
             "0.08",
             "0.04",
             "0",
             "*"},
            1.1f, 2.2f),
      crlf({"# Circle 1", "Circ 10 (   1200.00000    2200.00000) (   1225.00005    2200.00000);",
            ";CHa WIDTH   10.00000;",
            "Rect (   1000.00000    2000.00000) (   1200.00000    2400.00000);",
            "# Macro Polygon (OCTAGON)", "WIRE 0(   1600.00000    2200.00000) ",
            "(   1600.00000    2200.00000) ", ";CHaN WIDTh      10.00000;", "# Line vector 20",
            "TEXT 'Therm' (   1100.00000    2200.00000);",
            "wire      10.00000 (   1105.00000    2205.00000) (   2095.00000    3195.00000);",
            "# Line center 21", "TEXT 'Therm' (   1100.00000    2200.00000);",
            "RECt (   1060.00000    2180.00000) (   1140.00000    2220.00000);"}));
}

// Each value is formed in inch as the record gives it and scaled only as it
// is written: the rim point cx + r is a double, a corner X - B3 + B1 / 2 a
// sum in single inch. Sums of values scaled first lose these last digits.
TEST_F(RenderTest, InchValuesAreFormedInInchThenScaled) {
  struct Case {
    std::initializer_list<std::string_view> macroFile;
    float x, y;
    std::string_view line;
  };
  // These numbers are picked because their sums are not exact. The rim point 0.3681 + 0.038 comes
  // out as 406.09999, and the left side of the box as 960.00010. Rounder numbers would give the
  // same text for either order of adding and scaling.
  const Case cases[] = {
      {{"CIRCLE", " 1 ", "      0.03800", "      0.00000", "      0.00000", "*"},
       0.3681f,
       0.3681f,
       "Circ 0 (    368.10000     368.10000) (    406.09999     368.10000);"},
      {{"LINE_CENTER21", " 1 ", "     -0.08000", "     -0.04000", "      0.08000", "      0.04000",
        " 0 ", "*"},
       1,
       2,
       "RECt (    960.00010    1980.00000) (   1040.00000    2020.00000);"},
      {{"RECT", "     -0.41419", "      0.00000", "      0.00000", "      0.00000", "*"},
       0.3681f,
       2,
       "Rect (    -46.09001    2000.00000) (    368.10000    2000.00000);"},
      {{"OCTAGON", " 0 ", "     -0.41419", "      0.00000", "*"},
       0.3681f,
       2,
       "WIRE 0(    -46.09001    2000.00000) "},
      {{"LINE_VECTOR2", " 1 ", "      0.01000", "     -0.41419", "      0.00000", "      0.00000",
        "      0.50000", " 0 ", "*"},
       0.3681f,
       2,
       "wire      10.00000 (    -46.09001    2000.00000) "},
  };
  state.outputScale = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    closeAllChannels(state);
    openForWriting(state, kScriptFileChannel, "OUT.SCR");
    const std::string script = flash(c.macroFile, c.x, c.y);
    // Only the line that carries the sensitive digits is looked for. The line end is part of the
    // search, so nothing may follow the expected text on that line.
    EXPECT_NE(script.find(std::string(c.line) + "\r\n"), std::string::npos) << script;
  }
}

TEST_F(RenderTest, ItemsEndAtCommasAndLineEnds) {
  // Records read item by item: a comma separates like a line end, leading
  // blanks are skipped, and a number ends at a blank.
  EXPECT_EQ(flash({"  CIRCLE, 1 ,0.025,0", "   0", "*"}),
            crlf({"Circ 0 (      1.00000       2.00000) (      1.02500       2.00000);",
                  ";CHa WIDTH    0.00000;"}));
}

TEST_F(RenderTest, CurrentFilePathNamesTheMacroFileAndTheFileIsClosed) {
  // A header and an end line with no record between them are a valid macro file, which is enough
  // to see it opened and closed.
  flash({"", "*"});
  EXPECT_EQ(state.currentFilePath, "D12.$M$");
  EXPECT_EQ(state.channels[kMacroFlashChannel].mode, Channel::Mode::Closed);
}

TEST_F(RenderTest, MissingMacroFileIsFileNotFound) {
  try {
    renderMacroFlash(state, "D13.$M$", 0, 0);
    ADD_FAILURE() << "no failure";
  } catch (const RunTimeError& failure) {
    EXPECT_EQ(failure.number, 53);
  }
  // The path is set before the file is opened, so it names the file that was not found.
  EXPECT_EQ(state.currentFilePath, "D13.$M$");
}

TEST_F(RenderTest, MacroFileWithoutItsEndLineIsInputPastEnd) {
  // The record breaks off after the radius, so the reader runs out of file while it still needs
  // the centre.
  writeFile("D12.$M$", "\r\nCIRCLE\r\n 1 \r\n      0.02500\r\n");
  try {
    renderMacroFlash(state, "D12.$M$", 0, 0);
    ADD_FAILURE() << "no failure";
  } catch (const RunTimeError& failure) {
    EXPECT_EQ(failure.number, 62);
  }
}

TEST_F(RenderTest, WireRecordEndsTheProgram) {
  // The Gerber channel has to be open here. Otherwise it would be closed from the start, and the
  // check of the three channels at the end would prove nothing for it.
  writeFile("IN.GBR", "");
  openForReading(state, kGerberChannel, "IN.GBR");
  try {
    flash({"", "WIRE", "*"});
    ADD_FAILURE() << "no end";
  } catch (const ProgramEnd& end) {
    EXPECT_FALSE(end.isStop);
  }
  EXPECT_EQ(console.screen(), "Wire in Macro not defined.\n");
  // An end closes the files itself, unlike the stop in the next test, which leaves them to its
  // caller.
  for (int channel : {1, 2, 5}) EXPECT_EQ(state.channels[channel].mode, Channel::Mode::Closed);
}

TEST_F(RenderTest, UnknownRecordStopsTheProgram) {
  try {
    // The complete circle before it shows that reading gets as far as the unknown name, which the
    // prompt then repeats. The exception leaves the helper before it closes the script channel.
    flash({"", "CIRCLE", " 1 ", "0.025", "0", "0", "SQUARE", "*"});
    ADD_FAILURE() << "no stop";
  } catch (const ProgramEnd& end) {
    EXPECT_TRUE(end.isStop);
    EXPECT_EQ(end.place, "the macro file reader");
  }
  EXPECT_EQ(console.screen(), "Unknown Makro-Script definition in D12.$M$ \nSQUARE\n? \n");
  // Nothing is closed at the stop itself; what was written is kept by the way out.
  EXPECT_EQ(state.channels[kMacroFlashChannel].mode, Channel::Mode::Reading);
}

}  // namespace
}  // namespace plotvex
