// The reader's regions (contours of lines and arcs) and apertures (C, R, O, P, holes, macros).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exact/shapes/extent.h"
#include "reader_collector.h"

namespace plotvex::exact::reader_test {
namespace {

// Coordinates run in thousandths of a millimetre, so X2000 is 2. The contour goes (0,0), (2,0), by
// arc to (2,2), then (0,2) and back. With no aperture selected the region must still come out as
// one Area.
TEST(ReaderRegions, ARegionNeedsNoApertureAndHoldsLinesAndArcs) {
  const Collected read = readValid(
      metric("G36*\nX0Y0D02*\nG01X2000Y0D01*\nG75*\nG03X2000Y2000I0J1000D01*\nG01X0Y2000D01*\n"
             "X0Y0D01*\nG37*"));
  ASSERT_EQ(read.objects.size(), 1u);
  const Object& object = read.objects[0];
  EXPECT_EQ(object.target, Target::wireLayer);
  EXPECT_EQ(object.line, 3u);
  const Area& area = shapeOf<Area>(object);
  ASSERT_EQ(area.contours.size(), 1u);
  const Path& contour = area.contours[0];
  expectPoint(contour.start, {0, 0});
  ASSERT_EQ(contour.segments.size(), 4u);
  expectPoint(contour.segments[1].to, {2, 2});
  expectPoint(contour.segments[1].centre, {2, 1});
  EXPECT_NEAR(contour.segments[1].sweepDegrees, 180, 1e-9);
  expectPoint(contour.segments.back().to, contour.start);
}

// A D02 between G36 and G37 must not split the region into two objects: both contours stay in one
// Area and share the one clear polarity set by %LPC.
TEST(ReaderRegions, D02StartsAnotherContourOfTheSameRegion) {
  const Collected read =
      readValid(metric("%LPC*%\nG36*\nX0Y0D02*\nX1000D01*\nY1000D01*\nX0Y0D01*\n"
                       "X5000Y5000D02*\nX6000D01*\nY6000D01*\nX5000Y5000D01*\nG37*"));
  ASSERT_EQ(read.objects.size(), 1u);
  EXPECT_EQ(read.objects[0].polarity, Polarity::clear);
  const Area& area = shapeOf<Area>(read.objects[0]);
  ASSERT_EQ(area.contours.size(), 2u);
  expectPoint(area.contours[1].start, {5, 5});
  EXPECT_EQ(area.contours[1].segments.size(), 3u);
}

// G36 has to act before the move in its own block, and G37 after the draw in its block. Were G37
// taken first, the last side of the first contour would fall outside the region.
TEST(ReaderRegions, G36AndG37InTheBlocksOfTheirCoordinates) {
  const Collected read =
      readValid(metric("G36X0Y0D02*\nX1000D01*\nY1000D01*\nX0Y0D01G37*\nG36*\nX0Y0D02*\nX1000D01*\n"
                       "X0Y1000D01*\nX0Y0D01*\nG37*"));
  EXPECT_EQ(read.objects.size(), 2u);
}

TEST(ReaderRegions, ClosesAContourLeftOpenAndWarnsOnce) {
  const Collected read =
      readGerber(metric("G36*\nX0Y0D02*\nX1000D01*\nY1000D01*\nG37*\n"
                        "G36*\nX0Y0D02*\nX1000D01*\nY1000D01*\nG37*"));
  EXPECT_EQ(read.warningText(),
            "7: region contour that does not end where it starts closed with a line (and all "
            "later ones)\n");
  ASSERT_EQ(read.objects.size(), 2u);
  // The second region is looked at because it got no warning of its own. Two draws end at (1,1),
  // so the third segment is the added line back to (0,0).
  const Path& contour = shapeOf<Area>(read.objects[1]).contours[0];
  ASSERT_EQ(contour.segments.size(), 3u);
  expectPoint(contour.segments.back().to, {0, 0});
}

TEST(ReaderRegions, WarnsAboutWhatARegionCannotHold) {
  const Collected read =
      readGerber(metric("%ADD10C,1*%\nD10*\nG37*\nG36*\nX0Y0D02*\nX1000D03*\nX1000D01*\nY1000D01*\n"
                        "X0Y0D01*\nG36*\nG37*\nG36*\nX0Y0D02*\nX1000D01*\nX0Y1000D01*\nX0Y0D01*"));
  EXPECT_EQ(read.warningText(),
            "5: G37 without a region skipped\n"
            "8: flash inside a region skipped\n"
            "12: G36 inside a region skipped\n"
            "14: region without G37 at the end of the file closed\n");
  EXPECT_EQ(read.objects.size(), 2u);
}

struct ApertureCase {
  std::string definition;
  // What the sink should be told of the aperture; the D-code in it also selects the aperture for
  // the flash.
  ApertureInfo info;
  std::vector<std::size_t> shapeKinds;  // the variant index of each flashed shape
};

TEST(ReaderApertures, DefinesEveryStandardShapeAndTellsTheSink) {
  // These numbers are the places of the alternatives in the variant Object::shape, so a change of
  // their order there has to be followed here.
  const std::size_t disc = 0, ring = 1, box = 2, obround = 3, area = 4;
  // A ring comes only from a circle with a round hole. The last two rows cover spelling: a number
  // may start with its point, leading zeros of a D-code count for nothing (0010 is 10), and a
  // small c is reported as C.
  const std::vector<ApertureCase> cases{
      {"%ADD10C,0.5*%", {10, "C", {0.5}}, {disc}},
      {"%ADD11C,0.5X0.2*%", {11, "C", {0.5, 0.2}}, {ring}},
      {"%ADD12R,1X0.5*%", {12, "R", {1, 0.5}}, {box}},
      // A hole other than a circle's round one is cut out of the flash once:
      // the flash is the area left, dark.
      {"%ADD13R,1X0.5X0.2*%", {13, "R", {1, 0.5, 0.2}}, {area}},
      {"%ADD17C,1X0.4X0.2*%", {17, "C", {1, 0.4, 0.2}}, {area}},
      {"%ADD18R,1X0.5X0.2X0.1*%", {18, "R", {1, 0.5, 0.2, 0.1}}, {area}},
      {"%ADD14O,1X0.5*%", {14, "O", {1, 0.5}}, {obround}},
      {"%ADD15P,1X6*%", {15, "P", {1, 6}}, {area}},
      {"%ADD16P,1X6X15X0.2*%", {16, "P", {1, 6, 15, 0.2}}, {area}},
      {"%ADD999C,.1*%", {999, "C", {0.1}}, {disc}},
      {"%ADD0010c,0.5*%", {10, "C", {0.5}}, {disc}},
  };
  for (const ApertureCase& c : cases) {
    SCOPED_TRACE(c.definition);
    const Collected read = readValid(
        metric(c.definition + "\nD" + std::to_string(c.info.dCode) + "*\nX1000Y2000D03*"));
    ASSERT_EQ(read.apertures.size(), 1u);
    EXPECT_EQ(read.apertures[0].dCode, c.info.dCode);
    EXPECT_EQ(read.apertures[0].shape, c.info.shape);
    EXPECT_EQ(read.apertures[0].parameters, c.info.parameters);
    ASSERT_EQ(read.objects.size(), c.shapeKinds.size());
    for (std::size_t i = 0; i < c.shapeKinds.size(); ++i) {
      EXPECT_EQ(read.objects[i].shape.index(), c.shapeKinds[i]) << "shape " << i;
      EXPECT_EQ(read.objects[i].polarity, Polarity::dark);
      // The flash point X1000Y2000 is (1,2) in millimetres. Rows that give an Area are checked by
      // kind and polarity only.
      if (c.shapeKinds[i] != area) expectPoint(centreOf(read.objects[i]), {1, 2});
    }
  }
}

// Coordinates with four decimals in inches: X10000 is 1 inch, and the macro's circles lie 0.5 inch
// further right, which gives the 1.5 * 25.4 below.
TEST(ReaderApertures, FlashesMacrosOfAnyNameScaledToMillimetres) {
  const Collected read = readValid(
      "%FSLAX24Y24*%\n%MOIN*%\n%AMRoundRect_2*\n1,1,$1,$2,0*\n1,0,$3,$2,0*%\n"
      "%ADD20RoundRect_2,0.1X0.5X0.05*%\n%AMTHERM*7,0,0,$1,$2,$3,45*%\n%ADD21THERM,0.1X0.08X0.01*%"
      "\n"
      "D20*\nX10000Y0D03*\nD21*\nX0D03*\nM02*\n");
  ASSERT_EQ(read.apertures.size(), 2u);
  EXPECT_EQ(read.apertures[0].shape, "RoundRect_2");
  ASSERT_GE(read.objects.size(), 2u);
  // The exposure-off circle makes a hole in its own flash: one dark ring of
  // outer diameter 2.54 at (38.1 0), its hole of 1.27 left out.
  const Area& ring = shapeOf<Area>(read.objects[0]);
  EXPECT_EQ(read.objects[0].polarity, Polarity::dark);
  Extent box;
  extend(box, ring);
  EXPECT_NEAR(box.left, 25.4 * 1.5 - 1.27, 1e-5);
  EXPECT_NEAR(box.right, 25.4 * 1.5 + 1.27, 1e-5);
  for (std::size_t i = 1; i < read.objects.size(); ++i) {
    EXPECT_EQ(read.objects[i].polarity, Polarity::dark);
    EXPECT_EQ(read.objects[i].target, Target::padLayer);
    EXPECT_EQ(read.objects[i].line, 12u);
  }
}

TEST(ReaderApertures, ClearPolarityTurnsTheApertureButNotItsHoleOver) {
  // Under %LPC the area of the flash is clear; its hole is no part of it and
  // clears nothing, nor does it draw dark.
  const Collected read = readValid(metric("%ADD10R,1X1X0.5*%\n%LPC*%\nD10*\nX0Y0D03*"));
  ASSERT_EQ(read.objects.size(), 1u);
  EXPECT_EQ(read.objects[0].polarity, Polarity::clear);
  // Index 4 is the Area alternative: the square with its hole cut out, not a plain Box.
  EXPECT_EQ(read.objects[0].shape.index(), 4u);
}

// D10 is not selected again after its new definition, yet the next draw takes width 2. The change
// of pen also ends the running stroke, so two draws that follow on each other make two objects.
TEST(ReaderApertures, AnApertureDefinedAgainTakesItsNewShape) {
  const Collected read =
      readValid(metric("%ADD10C,1*%\nD10*\nX0Y0D02*\nX1000D01*\n%ADD10C,2*%\nX2000D01*"));
  ASSERT_EQ(read.objects.size(), 2u);
  EXPECT_DOUBLE_EQ(shapeOf<Stroke>(read.objects[0]).pen.width, 1);
  EXPECT_DOUBLE_EQ(shapeOf<Stroke>(read.objects[1]).pen.width, 2);
}

TEST(ReaderApertures, StrokesWithOtherAperturesUseARoundPenOfTheirSmallestSize) {
  const Collected read = readGerber(metric("%ADD10O,2X1*%\nD10*\nX0Y0D02*\nX1000D01*\nX2000D01*"));
  EXPECT_EQ(read.warningText(),
            "6: draws with the O aperture D10 stroked with a round pen of its smallest size\n");
  // Both draws use the same pen and join into one stroke, with one warning at the first draw.
  ASSERT_EQ(read.objects.size(), 1u);
  const Pen& pen = shapeOf<Stroke>(read.objects[0]).pen;
  EXPECT_EQ(pen.kind, Pen::Kind::circle);
  // The smaller of 2 and 1, so the stroke is never wider than the aperture's narrow side.
  EXPECT_DOUBLE_EQ(pen.width, 1);
}

struct BadCase {
  std::string definition;
  std::string warning;
};

// The first five definitions are skipped, the last two are mended: one size of 0.5 makes a 0.5 x
// 0.5 square, and a trailing X is dropped. A D-code without digits falls under the same warning as
// one below 10.
TEST(ReaderApertures, WarnsAboutDefinitionsItCannotUse) {
  const std::vector<BadCase> cases{
      {"%ADD9C,1*%", "3: aperture definition with a D-code below D10 %ADD9C,1*% skipped\n"},
      {"%ADDC,1*%", "3: aperture definition with a D-code below D10 %ADDC,1*% skipped\n"},
      {"%ADD10*%", "3: aperture definition without a shape %ADD10*% skipped\n"},
      {"%ADD10C,1Xa*%", "3: aperture definition with a bad number %ADD10C,1Xa*% skipped\n"},
      {"%ADD10NOSUCH,1*%",
       "3: aperture of the undefined macro \"NOSUCH\" %ADD10NOSUCH,1*% skipped\n"},
      {"%ADD10R,0.5*%", "3: aperture definition with one size %ADD10R,0.5*% read as a square\n"},
      {"%ADD10C,0.5X*%", "3: aperture definition ending in \"X\" %ADD10C,0.5X*% read without it\n"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.definition);
    const Collected read = readGerber(metric(c.definition));
    EXPECT_EQ(read.warningText(), c.warning);
  }
}

}  // namespace
}  // namespace plotvex::exact::reader_test
