// The Gerber reader's own rules: aperture rows, macro names, coordinate fields and format divisors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/channels.h"
#include "core/converter_state.h"
#include "core/failures.h"
#include "gerber/apertures.h"
#include "gerber/coordinates.h"
#include "gerber/parameters.h"
#include "platform/console.h"
#include "scratch_state.h"

namespace plotvex {
namespace {

namespace fs = std::filesystem;

// A state with a screen and a script file in a folder of its own, as the
// driver leaves it before the block loop.
class GerberReader : public ScratchStateTest {
 protected:
  void SetUp() override {
    ScratchStateTest::SetUp();
    state.docScriptPath = "PLVNOTES.SCR";
    state.wireLayer = 1;
    state.padLayer = 16;
    state.scriptChannel = kScriptFileChannel;
    openForWriting(state, kScriptFileChannel, (folder_ / "BOARD.SCR").string());
    openForWriting(state, kNotesChannel, (folder_ / "PLVNOTES.SCR").string());
  }

  // The outcome of one block: nothing, a failure number, or an end or stop.
  template <typename Handler>
  std::string run(const std::string& block, Handler handler) {
    state.block = block;
    try {
      handler(state);
    } catch (const RunTimeError& failure) {
      return "failure " + std::to_string(failure.number);
    } catch (const ProgramEnd& end) {
      return end.isStop ? "stop" : "end";
    }
    return "";
  }
};

struct ApertureCase {
  const char* block;
  int dCode;
  float shape, sizeX, sizeY;
  const char* outcome;
};

TEST_F(GerberReader, ApertureDefinitionsFillTheirRow) {
  const ApertureCase cases[] = {
      {"%ADD10C,0.0100*%", 10, 1, 0.01f, 0.01f, ""},
      {"%ADD11R,0.060X0.030*%", 11, 2, 0.06f, 0.03f, ""},
      {"%ADD12O,0.060X0.030*%", 12, 3, 0.06f, 0.03f, ""},
      {"%ADD14D14*%", 14, 5, -1, -1, ""},
      // A macro named OC8 counts as a circle, its size read from "%ADD15OC8".
      {"%ADD15OC8*%", 15, 1, 0, 0, ""},
      // The hole after the "X" is not read.
      {"%ADD16C,0.05X0.02*%", 16, 1, 0.05f, 0.05f, ""},
      // A rectangle holding a "C" in its macro name is a circle.
      {"%ADD17RECT,0.5*%", 17, 1, 0.5f, 0.5f, ""},
      {"%ADD18R0.06X0.03*%", -1, 0, 0, 0, "failure 5"},  // no comma
      {"%ADD19R,0.06*%", -1, 0, 0, 0, "failure 5"},      // no "X"
      {"%ADC,0.1*%", -1, 0, 0, 0, "failure 5"},          // letter at position 4
      {"%ADD20C,0.1", -1, 0, 0, 0, "failure 5"},         // no "*"
      {"%ADD2005C,0.1*%", -1, 0, 0, 0, "failure 9"},
      {"%ADD13P,0.05X6*%", 13, 4, -1, -1, "stop"},
      {"%ADD21X,1*%", 1, 6, -1, -1, "stop"},  // no shape: the D-code is read after the comma
  };
  for (const ApertureCase& c : cases) {
    SCOPED_TRACE(c.block);
    EXPECT_EQ(run(c.block, defineAperture), c.outcome);
    if (c.dCode < 0) continue;
    EXPECT_EQ(apertureCell(state.apertures, c.dCode, 0), c.shape);
    EXPECT_EQ(apertureCell(state.apertures, c.dCode, 1), c.sizeX);
    EXPECT_EQ(apertureCell(state.apertures, c.dCode, 2), c.sizeY);
    EXPECT_EQ(apertureCell(state.apertures, c.dCode, 3), -1);
  }
}

TEST_F(GerberReader, AMacroRedefinitionKeepsTheEarlierSizes) {
  run("%ADD10C,0.5*%", defineAperture);
  run("%ADD10D10*%", defineAperture);
  EXPECT_EQ(apertureCell(state.apertures, 10, 0), 5);
  EXPECT_EQ(apertureCell(state.apertures, 10, 1), 0.5f);
}

TEST_F(GerberReader, HighestDCodeIsTheLargestInEitherOrder) {
  run("%ADD22C,0.02*%", defineAperture);
  run("%ADD10C,0.01*%", defineAperture);
  EXPECT_EQ(state.highestDCode, 22);
}

TEST_F(GerberReader, OnlyASizeAbove13Warns) {
  EXPECT_EQ(checkApertureSize(state, 13.0f, 10), 13.0f);
  EXPECT_EQ(console.screen(), "");
  EXPECT_EQ(checkApertureSize(state, 13.5f, 348), 13.5f);
  EXPECT_EQ(console.screen(),
            "Aperture D 348  =  13.5 mm,\n"
            "wire (aperture) larger 13mm in Eagle not possible,\n"
            "see note in file 'PLVNOTES.SCR' Layer 20\n"
            "\n");
}

TEST(StripTrailingNonDigits, DropsCharactersAboveNine) {
  const std::pair<const char*, const char*> cases[] = {
      {"D12X", "D12"}, {"OC8", "OC8"},  {"ER", ""},       {"D1.X", "D1."}, {"A-", "A-"},
      {"D5:", "D5"},   {"D5@[z", "D5"}, {"D5\xC4", "D5"}, {"", ""},
  };
  ConverterState state;
  for (const auto& [name, stripped] : cases) {
    state.macroName = name;
    stripTrailingNonDigits(state);
    EXPECT_EQ(state.macroName, stripped) << name;
  }
}

struct StepAndRepeatCase {
  const char* block;
  const char* outcome;
  std::size_t repeatLines;
  const char* lastLine;
};

// A panel of up to 65535 copies gets one repeat line each; one copy more
// does not fit a 16-bit count and is "Overflow" before anything is written.
TEST_F(GerberReader, StepAndRepeatHoldsUpTo65535Copies) {
  const StepAndRepeatCase cases[] = {
      {"%SRX255Y257I1J0.5*%", "", 65535,
       "# repeat this layout here  (    254.00000     128.00000)"},
      {"%SRX65535Y1I0.25J0*%", "", 65535,
       "# repeat this layout here  (  16383.50000       0.00000)"},
      {"%SRX256Y256I1J1*%", "failure 6", 0, ""},
      {"%SRX65536Y1I1J1*%", "failure 6", 0, ""},
  };
  constexpr std::string_view kRepeat = "# repeat this layout here ";
  for (const StepAndRepeatCase& c : cases) {
    SCOPED_TRACE(c.block);
    closeChannel(state, kScriptFileChannel);
    openForWriting(state, kScriptFileChannel, (folder_ / "BOARD.SCR").string());
    EXPECT_EQ(run(c.block, handleParameterBlock), c.outcome);
    closeChannel(state, kScriptFileChannel);
    const std::string script = readFile(folder_ / "BOARD.SCR");
    std::size_t lines = 0;
    for (std::size_t at = script.find(kRepeat); at != std::string::npos;
         at = script.find(kRepeat, at + 1)) {
      ++lines;
    }
    EXPECT_EQ(lines, c.repeatLines);
    if (c.repeatLines == 0) {
      EXPECT_EQ(script, "");
    } else {
      EXPECT_EQ(script.substr(0, 36), "change Layer 20;\r\nChange size   0;\r\n");
      EXPECT_TRUE(script.ends_with(std::string(c.lastLine) + "\r\n"));
    }
  }
}

struct FormatCase {
  const char* block;
  float xDivisor, yDivisor;
  const char* outcome;
};

TEST_F(GerberReader, FormatBlocksSetTheDivisorsFromTheDecimalDigits) {
  const FormatCase cases[] = {
      {"%FSLAX23Y23*%", 1000, 1000, ""},
      {"%FSLAX24Y35*%", 1e4f, 1e5f, ""},
      {"%FSTAX24Y24*%", 1e4f, 1e4f, ""},
      {"%FSLAX24*%", 1e4f, 1, ""},  // no "Y": the "F" of "%FS" reads as 0
      {"%FSLAX2", 1, 1, ""},        // the digit lies beyond the block
      {"%FSLAX45Y45*MOIN*%", 1e5f, 1e5f, ""},
      {"%FSLIX24Y24*%", 0, 0, "end"},
      // The exponent digit stands two after the "E".
      {"%DFDLE24*%", 1e4f, 1e4f, ""},
      {"%DFDLE4*%", 1, 1, ""},
      {"%DFDTE24*%", 0, 0, "stop"},
      {"%DFDE23I*%", 1000, 1000, "stop"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.block);
    state.xDivisor = 0;
    state.yDivisor = 0;
    const bool isDf = std::string(c.block).rfind("%DF", 0) == 0;
    EXPECT_EQ(run(c.block, isDf ? handleDfBlock : handleFormatStatement), c.outcome);
    EXPECT_EQ(state.xDivisor, c.xDivisor);
    EXPECT_EQ(state.yDivisor, c.yDivisor);
  }
}

struct CoordinateCase {
  const char* block;
  float x, y;
  int operation;
  const char* outcome;
};

// Each row follows the one before it: X, Y and D are modal.
TEST_F(GerberReader, CoordinateFieldsAreDividedAndKeptModal) {
  run("%FSLAX24Y24*%", handleFormatStatement);
  run("%ADD10C,0.01*%", defineAperture);
  state.currentAperture = 10;
  state.currentShape = 1;
  const CoordinateCase cases[] = {
      {"X15000Y-2500D02*", 1.5f, -0.25f, 2, ""},
      {"X20000D01*", 2, -0.25f, 1, ""},
      {"Y5000*", 2, 0.5f, 1, ""},
      {"X100Y200I50J0D01*", 0.01f, 0.02f, 1, ""},
      {"X-1500Y+2500D02*", -0.15f, 0.25f, 2, ""},
      {"Y200X100D01*", -0.15f, 0.02f, 1, ""},  // X after Y is not decoded
      {"X1.5Y2D01*", 0.00015f, 0.0002f, 1, ""},
      {"X100Y200", 0.00015f, 0.0002f, 1, "failure 5"},      // neither D nor *
      {"X100D01Y200*", 0.00015f, 0.0002f, 1, "failure 5"},  // Y after the D
  };
  for (const CoordinateCase& c : cases) {
    SCOPED_TRACE(c.block);
    EXPECT_EQ(run(c.block, handleCoordinateBlock), c.outcome);
    EXPECT_FLOAT_EQ(state.currentX, c.x);
    EXPECT_FLOAT_EQ(state.currentY, c.y);
    EXPECT_EQ(state.currentOperation, c.operation);
  }
}

TEST_F(GerberReader, CoordinatesBeforeAnyFormatBlockDivideByZero) {
  EXPECT_EQ(run("X100Y100D02*", handleCoordinateBlock), "failure 11");
  EXPECT_EQ(run("Y100D02*", handleCoordinateBlock), "failure 11");
  EXPECT_EQ(state.currentOperation, 0);
}

}  // namespace
}  // namespace plotvex
