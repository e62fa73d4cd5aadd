// Capturing %AM definitions into macro files: records, line ends, the closing "%", refusals.
#include "macro/capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/channels.h"
#include "core/failures.h"
#include "gerber/block_reader.h"
#include "macro/render.h"
#include "scratch_state.h"

namespace plotvex {
namespace {

class CaptureTest : public ScratchStateTest {
 protected:
  // Reads the "%AM..." block as the block loop does, then captures the definition.
  void capture(const std::string& gerber, const std::string& name,
               const std::string& keyword = "") {
    // The definition must be in a real file, because captureMacro reads on from the channel after
    // the "%AM" block has been taken.
    writeFile("IN.GBR", gerber);
    openForReading(state, kGerberChannel, "IN.GBR");
    // Line counting starts here at 1, which the line number check in the first test relies on.
    state.lineNumber = 1;
    // Takes the "%AM" block off the channel, so that captureMacro begins with what follows it.
    // Without this call the "%AM" text itself would be read as a primitive.
    readBlock(state);
    captureMacro(state, name, keyword);
  }
};

// An empty header line, the record keyword, the exposure, the radius, the centre and the end line.
// The radius is half the diameter in the primitive: 0.05 gives 0.02500. The text starts with the
// line end of the header, so a test with a header keyword only puts the keyword in front.
const std::string kD12File =
    "\r\nCIRCLE\r\n 1 \r\n      0.02500\r\n      0.00000\r\n      0.00000\r\n*\r\n";

TEST_F(CaptureTest, CircleDefinitionGivesTheMacroFileAndLeavesTheReaderAfterIt) {
  for (const char* end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(end)));
    // The channels are closed before the state that holds them is replaced. The new state has no
    // console, so it is connected again below.
    closeAllChannels(state);
    state = ConverterState{};
    state.console = &console;
    const std::string e = end;
    capture("%AMD12*" + e + "1,1,0.05,0,0*" + e + "%" + e + "M02*" + e, "D12");
    EXPECT_EQ(readFile("D12.$M$"), kD12File);
    EXPECT_TRUE(state.macroFilesWritten);
    // Counting started at 1 and three line ends were passed, after the "%AM" block, the primitive
    // and the "%". CR LF counts once, and so does a lone CR or LF.
    EXPECT_EQ(state.lineNumber, 4);
    // The line end after the closing "%" has been consumed too, otherwise this read would not give
    // the next block.
    EXPECT_EQ(readBlock(state), "M02*");
  }
}

TEST_F(CaptureTest, ScreenNamesTheMacroFile) {
  capture("%AMD12*\r\n1,1,0.05,0,0*\r\n%\r\n", "D12");
  EXPECT_EQ(console.screen(), "Makro D12.$M$ \n");
}

TEST_F(CaptureTest, HeaderKeywordIsTheFirstLine) {
  // The name and the header keyword are separate arguments, so the file is called after "D12"
  // although the block says "THD12". This definition also closes with "*%" on a line of its own.
  capture("%AMTHD12*\r\n1,1,0.05,0,0*\r\n*%\r\n", "D12", "THERMAL");
  EXPECT_EQ(readFile("D12.$M$"), "THERMAL" + kD12File);
}

TEST_F(CaptureTest, ClosingPercentOnTheLastPrimitiveEndsTheDefinition) {
  capture("%AMD12*\r\n1,1,0.05,0,0*%\r\nM02*\r\n", "D12");
  EXPECT_EQ(readFile("D12.$M$"), kD12File);
  EXPECT_EQ(readBlock(state), "M02*");
}

TEST_F(CaptureTest, ClosingPercentAsTheLastByteOfTheFile) {
  // The file ends right after the "%", with no line end, and that is a normal end of the
  // definition.
  capture("%AMD12*\n1,1,0.05,0,0*%", "D12");
  EXPECT_EQ(readFile("D12.$M$"), kD12File);
}

TEST_F(CaptureTest, RecordsKeepTheirValuesInFileUnits) {
  struct Case {
    const char* primitive;
    std::vector<std::string> lines;
  };
  // Only the circle and the box are recalculated. A circle's diameter is halved: 0.000125 gives
  // 0.0000625, which five decimals show as 0.00006. The two vector lines keep their fields in the
  // order given, and the rotation is stored, not applied.
  const Case cases[] = {
      {"2,1,0.01,-0.05,0,0.05,0,45*",
       {"LINE_VECTOR2", " 1 ", "      0.01000", "     -0.05000", "      0.00000", "      0.05000",
        "      0.00000", "     45.00000"}},
      {"20,0,0.2,0,0,1,1,0*",
       {"LINE_VECTOR20", " 0 ", "      0.20000", "      0.00000", "      0.00000", "      1.00000",
        "      1.00000", "      0.00000"}},
      // The box is centre -/+ the whole width and height, not their halves.
      {"21,1,0.08,0.04,0.5,0.25,180*",
       {"LINE_CENTER21", " 1 ", "      0.42000", "      0.21000", "      0.58000", "      0.29000",
        "    180.00000"}},
      // "$1" is not evaluated: it reads as 0.
      {"1,1,$1,0,0*", {"CIRCLE", " 1 ", "      0.00000", "      0.00000", "      0.00000"}},
      {"1,2,0.000125,-0.5,12.7*",
       {"CIRCLE", " 2 ", "      0.00006", "     -0.50000", "     12.70000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.primitive);
    // Each case opens the Gerber channel again, so the one before it must be closed first.
    closeAllChannels(state);
    capture(std::string("%AMD10*\r\n") + c.primitive + "\r\n%\r\n", "D10");
    std::string expected = "\r\n";
    for (const std::string& line : c.lines) expected += line + "\r\n";
    expected += "*\r\n";
    EXPECT_EQ(readFile("D10.$M$"), expected);
  }
}

TEST_F(CaptureTest, OctagonVerticesStartOneStepPastTheRotation) {
  // The first vertex lies at 22.5 of rotation, plus a fixed 22.5, plus one step of 45, which is 90
  // degrees: (0, 0.58576). "1.08239X$1" reads as 1.08239. Nine points are written for eight
  // vertices, because the last repeats the first to close the outline.
  capture("%AMOC8*\r\n5,1,8,0,0,1.08239X$1,22.5*%\r\n", "OC8");
  EXPECT_EQ(readFile("OC8.$M$"), crlf({"",
                                       "OCTAGON",
                                       " 8 ",
                                       "      0.00000",
                                       "      0.58576",
                                       "     -0.41419",
                                       "      0.41419",
                                       "     -0.58576",
                                       "      0.00000",
                                       "     -0.41419",
                                       "     -0.41419",
                                       "      0.00000",
                                       "     -0.58576",
                                       "      0.41419",
                                       "     -0.41419",
                                       "      0.58576",
                                       "      0.00000",
                                       "      0.41419",
                                       "      0.41419",
                                       "      0.00000",
                                       "      0.58576",
                                       "*"}));
}

TEST_F(CaptureTest, TriangleUsesTheSameRadiusFactor) {
  // 120 degree steps from 0 + 22.5: vertices at 142.5, 262.5 and 382.5 degrees.
  capture("%AMD11*\r\n5,1,3,0,0,2,0*\r\n%\r\n", "D11");
  // The factor from diameter to vertex distance is about 0.54117, as in the octagon: 2 gives
  // 1.08234, and 1.08234 times the cosine of 142.5 degrees is -0.85868. Three vertices give four
  // points.
  EXPECT_EQ(readFile("D11.$M$"), crlf({"", "OCTAGON", " 3 ", "     -0.85868", "      0.65889",
                                       "     -0.14127", "     -1.07308", "      0.99995",
                                       "      0.41419", "     -0.85868", "      0.65889", "*"}));
}

TEST_F(CaptureTest, PolarPointRoundsToSingle) {
  // The angle is in degrees. The radius comes in as a double, and the results are compared as
  // singles.
  const auto [x, y] = polarPoint(90, 0.5857578);
  EXPECT_EQ(y, 0.5857578f);
  EXPECT_LT(x, 0.0f);  // pi taken slightly above its true value
  EXPECT_GT(x, -1e-6f);
  EXPECT_EQ(polarPoint(0, 2), std::make_pair(2.0f, 0.0f));
}

TEST_F(CaptureTest, CommentPrimitiveZeroIsAcknowledgedWithAPrompt) {
  // Only the "0," is taken as the comment primitive. The rest of the line is then read as a
  // primitive of its own, the usual circle, so the macro file is the same as without the zero.
  capture("%AMD12*\r\n0,1,1,0.05,0,0*\r\n%\r\n", "D12");
  EXPECT_EQ(console.screen(), "Makro D12.$M$ \nMacro primitive  0  not defined!\n");
  EXPECT_EQ(readFile("D12.$M$"), kD12File);
}

TEST_F(CaptureTest, RefusedPrimitivesEndTheProgram) {
  struct Case {
    const char* number;
    const char* prompt;
  };
  const Case cases[] = {{"4", "error 4, send me a message"},
                        {"6", "error 6 send me a message"},
                        {"7", "error 7, send me a message"},
                        {"22", "error 22 send me a message"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    closeAllChannels(state);
    // A fresh console for each case starts with an empty screen, so the whole text can be
    // compared.
    platform::MemoryConsole screen("");
    state.console = &screen;
    try {
      capture(std::string("%AMD12*\r\n") + c.number + ",1,3,0,0*\r\n%\r\n", "D12");
      ADD_FAILURE() << "no end";
    } catch (const ProgramEnd& end) {
      EXPECT_FALSE(end.isStop);
    }
    EXPECT_EQ(screen.screen(), std::string("Makro D12.$M$ \n") + c.prompt + "\nProgram end\n");
    EXPECT_EQ(state.channels[kGerberChannel].mode, Channel::Mode::Closed);
    EXPECT_EQ(state.channels[kMacroCaptureChannel].mode, Channel::Mode::Closed);
    // The header line is written before the primitive number is examined, so the refused
    // definition leaves a file with just that line.
    EXPECT_EQ(readFile("D12.$M$"), "\r\n");
  }
}

TEST_F(CaptureTest, UnknownPrimitiveEndsTheProgram) {
  struct Case {
    const char* gerber;
    const char* field;
  };
  // The number field must match exactly. A zero counts as the comment primitive only when a comma
  // ends it; "0 a comment*" has no comma, so the field is the whole text with its "*". At the end
  // of the file the field is empty.
  const Case cases[] = {
      {"%AMD12*\r\n 1,1,0.05,0,0*\r\n%\r\n", " 1"},  // a leading blank
      {"%AMD12*\r\n0 a comment*\r\n%\r\n", "0 a comment*"},
      {"%AMD12*\r\n1,1,0.05,0,0*\r\n", ""},  // the file ends inside the definition
      {"%AMD12*\r\n3,1,0.05,0,0*\r\n%\r\n", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    closeAllChannels(state);
    platform::MemoryConsole screen("");
    state.console = &screen;
    try {
      capture(c.gerber, "D12");
      ADD_FAILURE() << "no end";
    } catch (const ProgramEnd& end) {
      EXPECT_FALSE(end.isStop);
    }
    // The prompt shows the offending field between the marks, directly followed by the "%AM" block
    // that is still in the state.
    EXPECT_EQ(screen.screen(), std::string("Makro D12.$M$ \n>\n") + c.field +
                                   "%AMD12*\n<\nerror: unknown Primitive number, send me a "
                                   "message\nProgram end");
    EXPECT_EQ(state.channels[kMacroCaptureChannel].mode, Channel::Mode::Closed);
  }
}

TEST_F(CaptureTest, DefinitionOnTheAmLineLeavesAnEmptyFirstField) {
  try {
    // The primitive is part of the "%AM" block already read, so the first field is looked for
    // after that line, where the file ends.
    capture("%AMD12*1,1,0.05,0,0*%\r\n", "D12");
    ADD_FAILURE() << "no end";
  } catch (const ProgramEnd&) {
  }
  EXPECT_NE(console.screen().find(">\n%AMD12*1,1,0.05,0,0*%\n<\n"), std::string::npos);
}

TEST_F(CaptureTest, NameWithAFolderSeparatorIsABadFileName) {
  for (const char* name : {"../D12", "A\\B"}) {
    SCOPED_TRACE(name);
    closeAllChannels(state);
    try {
      capture("%AMD12*\r\n1,1,0.05,0,0*\r\n%\r\n", name);
      ADD_FAILURE() << "no failure";
    } catch (const RunTimeError& failure) {
      EXPECT_EQ(failure.number, 64);
    }
    // The path is stored before the name is checked, so a failure message can name the file. The
    // flag for written macro files stays off.
    EXPECT_EQ(state.currentFilePath, std::string(name) + ".$M$");
    EXPECT_FALSE(state.macroFilesWritten);
  }
  EXPECT_FALSE(std::filesystem::exists("../D12.$M$"));
}

TEST_F(CaptureTest, EmptyNameWritesTheBareExtension) {
  // An empty name is not refused, unlike one with a separator. The file name is then the extension
  // alone.
  capture("%AMTER*\r\n1,1,0.05,0,0*\r\n%\r\n", "", "THERMAL");
  EXPECT_EQ(readFile(".$M$"), "THERMAL" + kD12File);
}

TEST_F(CaptureTest, LaterDefinitionOfTheSameNameReplacesTheFile) {
  // The old file is longer than the new one, so a rewrite that did not cut it off would leave old
  // bytes at the end.
  writeFile("D12.$M$", "OLD CONTENT THAT IS LONGER THAN THE NEW ONE\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
  capture("%AMD12*\r\n1,1,0.05,0,0*\r\n%\r\n", "D12");
  EXPECT_EQ(readFile("D12.$M$"), kD12File);
}

TEST_F(CaptureTest, FailuresOfTheFieldsAndTheVertexCount) {
  struct Case {
    std::string gerber;
    int failure;
  };
  // The vertex count is held as a signed 16-bit number, so 40000 overflows although it would fit
  // without a sign. A count of zero fails at the division that gives the angle of one step.
  const Case cases[] = {
      {"%AMD12*\r\n1," + std::string(65536, '9') + "\r\n", 14},  // a field beyond 65,535 bytes
      {"%AMD12*\r\n5,1,0,0,0,1,0*\r\n%\r\n", 11},                // no vertices, no step
      {"%AMD12*\r\n5,1,40000,0,0,1,0*\r\n%\r\n", 6},             // a count beyond 16 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    closeAllChannels(state);
    try {
      capture(c.gerber, "D12");
      ADD_FAILURE() << "no failure";
    } catch (const RunTimeError& failure) {
      EXPECT_EQ(failure.number, c.failure);
    }
  }
}

TEST_F(CaptureTest, LongestFieldIsAccepted) {
  // Blanks and ".05" make a field of exactly 65,535 bytes.
  capture("%AMD12*\r\n1,1," + std::string(65532, ' ') + ".05,0,0*\r\n%\r\n", "D12");
  // The leading blanks count towards the length of the field but not its value, so the result is
  // the usual radius.
  EXPECT_EQ(readFile("D12.$M$"), kD12File);
}

// The file written here is the one a flash of D12 reads back.
TEST_F(CaptureTest, CapturedCircleFlashesAtThePoint) {
  // The capture must be complete and its file closed before the flash opens the same file for
  // reading.
  capture("%AMD12*\r\n1,1,0.05,0,0*\r\n%\r\n", "D12");
  openForWriting(state, kScriptFileChannel, "OUT.SCR");
  state.scriptChannel = kScriptFileChannel;
  renderMacroFlash(state, "D12.$M$", 1, 2);
  closeChannel(state, kScriptFileChannel);
  EXPECT_EQ(readFile("OUT.SCR"),
            crlf({"Circ 0 (      1.00000       2.00000) (      1.02500       2.00000);",
                  ";CHa WIDTH    0.00000;"}));
}

}  // namespace
}  // namespace plotvex
