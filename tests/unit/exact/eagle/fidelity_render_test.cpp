// The writer's scripts read by the picture judge and compared with gerbv's pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/channels.h"
#include "exact/eagle/script_writer.h"
#include "scratch_state.h"
#include "script/units.h"

namespace plotvex {
namespace {

namespace fs = std::filesystem;
using namespace exact;

// The picture judge of tests/picture/ and the Python its modules install into.
const fs::path kTools = PLOTVEX_PICTURE_TOOLS;
constexpr const char* kPython = PLOTVEX_PICTURE_PYTHON;

// The shapes of kGerber as the reader places them, in millimetres.
std::vector<Object> handMadeObjects() {
  auto object = [](Shape shape, Target target = Target::wireLayer) {
    Object o;
    o.shape = std::move(shape);
    o.target = target;
    return o;
  };
  const Pen round{Pen::Kind::circle, 0.5, 0, 0};
  const Pen wide{Pen::Kind::circle, 15, 0, 0};
  const Pen rectangle{Pen::Kind::rectangle, 2, 1, 0};
  Path track{{0, 0}, {{{10, 0}, 0, {}}, {{10, 10}, 0, {}}, {{0, 10}, 180, {5, 10}}}};
  Path cutIn{{50, 0},
             {{{60, 0}, 0, {}},
              {{60, 10}, 0, {}},
              {{50, 10}, 0, {}},
              {{50, 5}, 0, {}},
              {{53, 5}, 0, {}},
              {{53, 7}, 0, {}},
              {{57, 7}, 0, {}},
              {{57, 3}, 0, {}},
              {{53, 3}, 0, {}},
              {{53, 5}, 0, {}},
              {{50, 5}, 0, {}},
              {{50, 0}, 0, {}}}};
  return {
      object(Stroke{track, round}),
      object(Box{{20, 0}, 2, 1, 0}, Target::padLayer),
      object(Stroke{{{20, 5}, {{{30, 8}, 0, {}}}}, rectangle}),
      object(Obround{{40, 0}, 3, 1, 0}, Target::padLayer),
      object(Ring{{40, 10}, 1, 0.6}, Target::padLayer),
      object(Disc{{45, 20}, 2}, Target::padLayer),
      object(Stroke{{{0, 30}, {{{20, 30}, 0, {}}}}, wide}),
      object(Area{{cutIn}}),
      object(Stroke{{{73, 5}, {{{73, 5}, 360, {70, 5}}}}, round}),
      object(Area{{Path{
          {80, 0},
          {{{90, 0}, 0, {}}, {{90, 10}, 180, {90, 5}}, {{80, 10}, 0, {}}, {{80, 0}, 0, {}}}}}}),
      object(Stroke{{{130, 0}, {{{150, 20}, 90, {130, 20}}}}, wide}),
      object(Obround{{60, 20}, 1, 3, 0}, Target::padLayer),
      object(Stroke{{{0, -5}, {{{10, -5}, -180, {5, -5}}}}, round}),
  };
}

constexpr const char* kGerber =
    "G04 The shapes of the hand-made objects*\n"
    "%FSLAX46Y46*%\n%MOMM*%\n"
    "%ADD10C,0.5*%\n%ADD11R,2X1*%\n%ADD12O,3X1*%\n%ADD13C,1X0.6*%\n%ADD14C,15*%\n"
    "%ADD15C,2*%\n%ADD16O,1X3*%\n"
    "D10*\nX0Y0D02*\nX10000000Y0D01*\nX10000000Y10000000D01*\n"
    "G75*\nG03X0Y10000000I-5000000J0D01*\nG01*\n"
    "D11*\nX20000000Y0D03*\nX20000000Y5000000D02*\nX30000000Y8000000D01*\n"
    "D12*\nX40000000Y0D03*\n"
    "D13*\nX40000000Y10000000D03*\n"
    "D15*\nX45000000Y20000000D03*\n"
    "D14*\nX0Y30000000D02*\nX20000000Y30000000D01*\n"
    "G36*\nX50000000Y0D02*\nX60000000Y0D01*\nX60000000Y10000000D01*\n"
    "X50000000Y10000000D01*\nX50000000Y5000000D01*\nX53000000Y5000000D01*\n"
    "X53000000Y7000000D01*\nX57000000Y7000000D01*\nX57000000Y3000000D01*\n"
    "X53000000Y3000000D01*\nX53000000Y5000000D01*\nX50000000Y5000000D01*\n"
    "X50000000Y0D01*\nG37*\n"
    "D10*\nX73000000Y5000000D02*\nG03X73000000Y5000000I-3000000J0D01*\n"
    "G36*\nX80000000Y0D02*\nG01X90000000Y0D01*\nG03X90000000Y10000000I0J5000000D01*\n"
    "G01X80000000Y10000000D01*\nX80000000Y0D01*\nG37*\n"
    "D14*\nX130000000Y0D02*\nG03X150000000Y20000000I0J20000000D01*\n"
    "G01*\nD16*\nX60000000Y20000000D03*\n"
    "D10*\nX0Y-5000000D02*\nG02X10000000Y-5000000I5000000J0D01*\n"
    "M02*\n";

class FidelityRender : public ScratchStateTest {
 protected:
  void SetUp() override {
    ScratchStateTest::SetUp();
    if (!fs::exists(kPython) || !fs::exists(kTools / "scr_render.py")) {
      GTEST_SKIP() << "the picture judge or Debian's python3 is missing";
    }
  }

  // The script as a run writes it: the unit setup of the default mode,
  // the writer's commands, the closing lines; wire layer 1, pad layer 16
  // unless told otherwise. On those signal layers every object goes under
  // a signal, as a run names its copper.
  void writeScript(const std::vector<Object>& objects, Unit unit = Unit::millimetre,
                   std::int16_t wireLayer = 1, std::int16_t padLayer = 16) {
    state.wireLayer = wireLayer;
    state.padLayer = padLayer;
    openForWriting(state, 2, "BOARD.SCR");
    state.scriptChannel = 2;
    for (const std::int16_t layer : {wireLayer, padLayer}) {
      scriptOut(state)
          .text("LAYER  " + std::to_string(layer) + " GBR" + std::to_string(layer) + ";")
          .end();
    }
    if (unit == Unit::inch) {
      setInchUnits(state);
    } else {
      setMillimetreUnits(state);
    }
    ScriptWriter writer(state.wireLayer, state.padLayer);
    writer.setUnit(unit);
    const bool signals = wireLayer <= 16 || padLayer <= 16;
    for (const Object& object : objects) writer.write(object, signals ? "S" : "");
    writer.finish();
    scriptOut(state).text(writer.text());
    scriptOut(state).text(";").end().text("SET UNDO_LOG ON;").end().text("WINDOW FIT;").end();
    closeChannel(state, 2);
  }

  // compare.py on BOARD.GBR and BOARD.SCR: its IoU is 0.99 or better and no
  // pixel of one picture lies more than a pixel away from the other, but
  // for `scriptBeyond` pixels of the script's.
  void expectGerbvsPicture(long scriptBeyond = 0) {
    const std::string out = run(std::string(kPython) + " " + (kTools / "compare.py").string() +
                                " BOARD.GBR BOARD.SCR --dpi 1000 --diff diff.png");
    // "IoU 0.9953   lit: ..." and "beyond 1 px: only-gerber 0   only-script 0".
    const std::size_t iou = out.find("IoU ");
    ASSERT_NE(iou, std::string::npos) << out;
    EXPECT_GE(std::stod(out.substr(iou + 4)), 0.99) << out;
    const std::string beyond = "beyond 1 px: only-gerber 0   only-script ";
    const std::size_t at = out.find(beyond);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_LE(std::stol(out.substr(at + beyond.size())), scriptBeyond) << out;
  }

  static std::string run(const std::string& command) {
    const int status = std::system((command + " > out.txt 2>&1").c_str());
    EXPECT_EQ(status, 0) << command;
    return readFile("out.txt");
  }
};

// A rectangle pen along an arc: the Gerber format leaves it undefined and
// gerbv strokes it round, so only the renderer reads it.
Object rectangleAlongAnArc() {
  Object o;
  o.shape = Stroke{{{100, 0}, {{{110, 10}, 90, {100, 10}}}}, {Pen::Kind::rectangle, 2, 1, 0}};
  return o;
}

TEST_F(FidelityRender, TheRendererFindsNothingToRefuse) {
  std::vector<Object> objects = handMadeObjects();
  objects.push_back(rectangleAlongAnArc());
  writeScript(objects);
  const std::string out = run(std::string(kPython) + " " + (kTools / "scr_render.py").string() +
                              " --initial-unit MM BOARD.SCR");
  EXPECT_EQ(out.find("warn:"), std::string::npos) << out;
  // Wire layer: the tracks (two segments, two arcs), the full circle (a
  // wire of two half turns), the polygons of the four end discs of the wide
  // stroke and the wide arc, of the rectangle draw, the wide body, the
  // cut-in region (two pieces), the curved region, the wide arc (one
  // quarter) and the rectangle's 56 steps along its arc. Pad layer: the
  // flashes as the polygons of their outlines, the ring in four quarters.
  EXPECT_NE(out.find("layer 1 GBR1: arc=4, poly=66, seg=2"), std::string::npos) << out;
  EXPECT_NE(out.find("layer 16 GBR16: poly=8"), std::string::npos) << out;
  EXPECT_NE(out.find("74  note:signal-layer POLYGON"), std::string::npos) << out;
}

TEST_F(FidelityRender, ThePictureIsGerbvsPicture) {
  if (std::system("gerbv --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "gerbv is missing";
  writeFile("BOARD.GBR", kGerber);
  writeScript(handMadeObjects(), Unit::millimetre, 101, 102);
  expectGerbvsPicture();
}

// On signal layers the pads are the polygons of their outlines: their
// pictures are exact, but the renderer rounds a polygon's outline to whole
// pixels where gerbv rounds a flash (a rectangle of an odd number of pixels
// loses one), so a few pixels at the rims of the pads lie beyond: at most
// a thousandth of a percent of those lit here (2.2 million).
TEST_F(FidelityRender, ThePictureOnSignalLayersIsGerbvsPictureToo) {
  if (std::system("gerbv --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "gerbv is missing";
  writeFile("BOARD.GBR", kGerber);
  writeScript(handMadeObjects());
  constexpr long kRimPixels = 60;
  expectGerbvsPicture(kRimPixels);
}

// An inch file is written in mil: a track with an arc, a rectangle, a ring
// and a region, 2.4 inch coordinates.
TEST_F(FidelityRender, InchFilesInMilAreGerbvsPictureToo) {
  if (std::system("gerbv --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "gerbv is missing";
  writeFile("BOARD.GBR",
            "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.010*%\n%ADD11R,0.060X0.030*%\n"
            "%ADD12C,0.050X0.020*%\n"
            "D10*\nX0Y0D02*\nX10000Y0D01*\nX10000Y5000D01*\nG75*\nG03X0Y5000I-5000J0D01*\n"
            "G01*\nD11*\nX20000Y0D03*\nD12*\nX40000Y0D03*\n"
            "G36*\nX30000Y0D02*\nX35000Y0D01*\nX35000Y5000D01*\nX30000Y5000D01*\nX30000Y0D01*\n"
            "G37*\nM02*\n");
  auto object = [](Shape shape, Target target) {
    Object o;
    o.shape = std::move(shape);
    o.target = target;
    return o;
  };
  const Path track{{0, 0},
                   {{{25.4, 0}, 0, {}}, {{25.4, 12.7}, 0, {}}, {{0, 12.7}, 180, {12.7, 12.7}}}};
  const Path square{
      {76.2, 0},
      {{{88.9, 0}, 0, {}}, {{88.9, 12.7}, 0, {}}, {{76.2, 12.7}, 0, {}}, {{76.2, 0}, 0, {}}}};
  writeScript({object(Stroke{track, {Pen::Kind::circle, 0.254, 0, 0}}, Target::wireLayer),
               object(Box{{50.8, 0}, 1.524, 0.762, 0}, Target::padLayer),
               object(Ring{{101.6, 0}, 1.27, 0.508}, Target::padLayer),
               object(Area{{square}}, Target::wireLayer)},
              Unit::inch, 101, 102);
  EXPECT_NE(readFile("BOARD.SCR").find("WIRE 10 ROUND (0 0) (1000 0) (1000 500) +180 (0 500);"),
            std::string::npos);
  expectGerbvsPicture();
}

}  // namespace
}  // namespace plotvex
