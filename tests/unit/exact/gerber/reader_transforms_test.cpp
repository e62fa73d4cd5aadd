// The reader's placing: image commands, aperture transforms, step and repeat, block apertures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "reader_collector.h"

namespace plotvex::exact::reader_test {
namespace {

// Commands to put before a flash at (1,2), and where its shape should then have its centre.
struct PlaceCase {
  std::string commands;
  Point centre;
};

// The image commands act in a fixed order, whatever their order in the file: axis select and
// mirror, then %OF, the scale, the rotation and %IO. With %OFA1B0 and %MIA1B0, x goes 1 -> -1 ->
// 0; an offset taken before the mirror would give -2. With %SFA2B2 and %OFA1B0 it goes 1 -> 2 ->
// 4.
TEST(ReaderTransforms, ImageCommandsPlaceEveryObject) {
  const std::vector<PlaceCase> cases{
      {"", {1, 2}},
      {"%IR90*%", {-2, 1}},
      {"%IR180*%", {-1, -2}},
      {"%ASAYBX*%", {2, 1}},
      {"%ASAXBY*%", {1, 2}},
      {"%MIA1B0*%", {-1, 2}},
      {"%MIA0B1*%", {1, -2}},
      {"%SFA2B2*%", {2, 4}},
      {"%OFA1B-1*%", {2, 1}},
      {"%IOA1B-1*%", {2, 1}},
      {"%OFB0.5*%", {1, 2.5}},
      {"%RO90*%", {-2, 1}},
      // The mirror comes before the rotation: (1,2) -> (-1,2) -> (-2,-1).
      {"%MIA1B0*%\n%IR90*%", {-2, -1}},
      {"%IR90*%\n%MIA1B0*%", {-2, -1}},
      // %OF moves the data before the scale and rotation, %IO the image after them.
      {"%OFA1B0*%\n%IR90*%", {-2, 2}},
      {"%IOA1B0*%\n%IR90*%", {-1, 1}},
      {"%SFA2B2*%\n%OFA1B0*%", {4, 4}},
      {"%IOA1B0*%\n%SFA2B2*%", {3, 4}},
      {"%OFA1B0*%\n%MIA1B0*%", {0, 2}},
      {"%RO90*%\n%OFA1B0*%", {-2, 2}},
      {"%IR0*IPPOS*OFA0B0*MIA0B0*SFA1B1*%", {1, 2}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.commands);
    // The commands stand before the aperture definition and the flash, and the empty first case
    // leaves just a blank line: it shows the place without any command.
    const Collected read = readValid(metric(c.commands + "\n%ADD10C,1*%\nD10*\nX1000Y2000D03*"));
    ASSERT_EQ(read.objects.size(), 1u);
    expectPoint(centreOf(read.objects[0]), c.centre);
  }
}

TEST(ReaderTransforms, ImageScaleSizesShapesAndOffsetsTakeTheFileUnit) {
  const Collected scaled = readValid(metric("%SFA2B2*%\n%ADD10C,1*%\nD10*\nX0Y0D03*"));
  // The image scale reaches the aperture's own size, not only the coordinates: a diameter of 1
  // becomes 2.
  EXPECT_DOUBLE_EQ(shapeOf<Disc>(scaled.objects.at(0)).diameter, 2);
  const Collected inch = readValid(
      "%FSLAX24Y24*%\n%MOIN*%\n%OFA1B0*%\n%ADD10C,1*%\nD10*\n"
      "X0Y0D03*\nM02*\n");
  // The offset is a plain number in the file's unit, so A1 is one inch, 25.4 mm, even though
  // coordinates in this file have four decimals.
  expectPoint(centreOf(inch.objects.at(0)), {25.4, 0});
}

// Width and height are measured along the image's axes after all commands, not along the box's own
// sides.
struct StretchCase {
  std::string commands;
  Point centre;
  double width;   // along the image's x
  double height;  // along its y
};

// %SF scales each image axis by its own factor: A the image's x, which under
// %ASAYBX carries the data's Y; after the mirror and %OF, before the
// rotations and %IO. A 1 x 0.5 box at (1 2) shows where and how large.
TEST(ReaderTransforms, ImageScaleTakesEachAxisByItsOwnFactor) {
  // A missing B leaves y as it is. For %ASAYBX with %SFA2B1 the point goes (1,2) -> (2,1) ->
  // (4,1), and the box, now 0.5 wide and 1 high, is doubled along x to 1 x 1.
  const std::vector<StretchCase> cases{
      {"%SFA2B1*%", {2, 2}, 2, 0.5},
      {"%SFA1B2*%", {1, 4}, 1, 1},
      {"%SFA2*%", {2, 2}, 2, 0.5},
      {"%ASAYBX*%\n%SFA2B1*%", {4, 1}, 1, 1},
      {"%SFA2B1*%\n%ASAYBX*%", {4, 1}, 1, 1},
      // Scaled, then turned: (2 2) -> (-2 2); turned first it would be (-4 1).
      {"%SFA2B1*%\n%IR90*%", {-2, 2}, 0.5, 2},
      {"%SFA2B1*%\n%RO90*%", {-2, 2}, 0.5, 2},
      {"%MIA1B0*%\n%SFA2B1*%", {-2, 2}, 2, 0.5},
      {"%SFA2B1*%\n%OFA1B0*%", {4, 2}, 2, 0.5},
      {"%IOA1B0*%\n%SFA2B1*%", {3, 2}, 2, 0.5},
  };
  for (const StretchCase& c : cases) {
    SCOPED_TRACE(c.commands);
    // Factors that differ bring a warning, so these cases are read with readGerber, like the other
    // tests that expect one.
    const Collected read =
        readGerber(metric(c.commands + "\n%ADD10R,1X0.5*%\nD10*\nX1000Y2000D03*"));
    ASSERT_EQ(read.objects.size(), 1u);
    const Box& box = shapeOf<Box>(read.objects[0]);
    expectPoint(box.centre, c.centre);
    // A box turned by 90 or 270 degrees has its width along the image's y, so the two sizes change
    // places. This holds for quarter turns only, which are all the table uses.
    const bool upright = std::fmod(box.rotationDegrees, 180) != 0;
    EXPECT_NEAR(upright ? box.height : box.width, c.width, closeEnough);
    EXPECT_NEAR(upright ? box.width : box.height, c.height, closeEnough);
    // A box along the axes stays a true box under two factors, so nothing is counted as
    // approximated.
    EXPECT_EQ(read.counts.approximations, 0u);
  }
}

// Under two factors a round pen stays round and a disc becomes its ellipse;
// both count as come near, a box along the axes does not.
TEST(ReaderTransforms, UnequalImageScaleCountsWhatItCanOnlyComeNear) {
  const Collected read =
      readGerber(metric("%SFA2B1*%\n%ADD10C,0.1*%\n%ADD11R,1X1*%\nD10*\nX0Y0D02*\nX1000Y0D01*\n"
                        "X3000Y0D03*\nD11*\nX5000Y0D03*"));
  ASSERT_EQ(read.objects.size(), 3u);
  const Stroke& line = shapeOf<Stroke>(read.objects[0]);
  expectPoint(line.path.segments.at(0).to, {2, 0});
  // The round pen takes the geometric mean of the factors: 0.1 * sqrt(2 * 1), about 0.141, between
  // the 0.1 and 0.2 that the two axes would ask for.
  EXPECT_NEAR(line.pen.width, 0.1 * std::sqrt(2.0), closeEnough);
  EXPECT_EQ(shapeOf<Area>(read.objects[1]).contours.size(), 1u);
  expectPoint(shapeOf<Box>(read.objects[2]).centre, {10, 0});
  // One for the stroke's pen and one for the disc; the square flashed last adds none. The warning
  // about unequal factors still comes only once.
  EXPECT_EQ(read.counts.approximations, 2u);
  EXPECT_EQ(read.warnings.size(), 1u);
}

// Twenty full circles of radius 5 under %SFA2B1 are twenty ellipses of a
// few hundred steps each: the run goes out in pieces that join, none longer
// than a run is sent unstretched.
TEST(ReaderTransforms, AStretchedRunOfArcsIsSentInPiecesThatJoin) {
  std::string body = "%SFA2B1*%\n%ADD10C,0.1*%\nD10*\nG75*\nX0Y0D02*\n";
  // Under G75 a draw that ends where it starts is a full circle. Each one here starts and ends at
  // (0,0), with its centre 5 to the right before scaling.
  for (int k = 0; k < 20; ++k) body += "G03X0Y0I5000J0D01*\n";
  const Collected read = readGerber(metric(body));
  ASSERT_EQ(read.objects.size(), 2u);
  const Path& first = shapeOf<Stroke>(read.objects[0]).path;
  const Path& second = shapeOf<Stroke>(read.objects[1]).path;
  EXPECT_LE(first.segments.size(), 4096u);
  EXPECT_LE(second.segments.size(), 4096u);
  // The second piece must start exactly where the first stops, or the drawn line would show a gap.
  expectPoint(second.start, first.segments.back().to);
  expectPoint(second.start, {0, 0});
  // Each circle makes as many steps; the first piece holds whole circles.
  EXPECT_EQ((first.segments.size() + second.segments.size()) % 20, 0u);
  // The total divided by 20 is the number of steps in one circle. The first piece has to be a
  // multiple of it, so no circle is split between the pieces.
  EXPECT_EQ(first.segments.size() % ((first.segments.size() + second.segments.size()) / 20), 0u);
  EXPECT_EQ(read.counts.approximations, 2u);
}

// %IPNEG swaps both polarities: the flash under the default dark comes out clear, and the one
// after %LPC comes out dark.
TEST(ReaderTransforms, ANegativeImageTurnsPolarityOver) {
  const Collected read =
      readValid(metric("%IPNEG*%\n%ADD10C,1*%\nD10*\nX0Y0D03*\n%LPC*%\nX1000D03*"));
  ASSERT_EQ(read.objects.size(), 2u);
  EXPECT_EQ(read.objects[0].polarity, Polarity::clear);
  EXPECT_EQ(read.objects[1].polarity, Polarity::dark);
}

// The path and the pen must turn together: the draw to (1,0) ends at (0,1), and the 2 x 1 pen gets
// 90 degrees. If only the path turned, the line would be drawn with the wrong side of the pen.
TEST(ReaderTransforms, ImageRotationTurnsStrokesAndTheirRectanglePen) {
  const Collected read = readValid(metric("%IR90*%\n%ADD10R,2X1*%\nD10*\nX0Y0D02*\nX1000Y0D01*"));
  ASSERT_EQ(read.objects.size(), 1u);
  const Stroke& stroke = shapeOf<Stroke>(read.objects[0]);
  expectPoint(stroke.path.segments.at(0).to, {0, 1});
  EXPECT_NEAR(stroke.pen.rotationDegrees, 90, 1e-9);
}

TEST(ReaderTransforms, ApertureTransformsTurnScaleAndMirrorTheFlashedShape) {
  // The macro's circle lies 0.5 to the right of its flash point, so without a transform its centre
  // would be (1.5,2). The offset is what makes mirror, rotation and scale visible on a round
  // shape.
  const std::string macro = "%AMOFF*1,1,0.2,0.5,0*%\n%ADD11OFF*%\n%ADD10R,2X1*%\n";
  // The mirror comes before the rotation: under %LMX and %LR90 the offset goes (0.5,0) -> (-0.5,0)
  // -> (0,-0.5), which gives (1,1.5). The last case sets the neutral values and leaves the circle
  // where it was.
  const std::vector<PlaceCase> cases{
      {"%LMX*%", {0.5, 2}},
      {"%LMY*%", {1.5, 2}},
      {"%LMXY*%", {0.5, 2}},
      {"%LR90*%", {1, 2.5}},
      {"%LS2*%", {2, 2}},
      {"%LMX*%\n%LR90*%", {1, 1.5}},
      {"%LMN*%\n%LR0*%\n%LS1*%", {1.5, 2}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.commands);
    const Collected read = readValid(metric(macro + c.commands + "\nD11*\nX1000Y2000D03*"));
    ASSERT_EQ(read.objects.size(), 1u);
    expectPoint(centreOf(read.objects[0]), c.centre);
  }
  const Collected box = readValid(metric(macro + "%LR30*%\n%LS0.5*%\nD10*\nX1000Y2000D03*"));
  const Box& b = shapeOf<Box>(box.objects.at(0));
  // Aperture transforms work about the flash point: the box is halved and turned, but its centre
  // stays at (1,2), unlike under the image scale.
  expectPoint(b.centre, {1, 2});
  EXPECT_DOUBLE_EQ(b.width, 1);
  EXPECT_DOUBLE_EQ(b.height, 0.5);
  EXPECT_NEAR(b.rotationDegrees, 30, 1e-9);
}

TEST(ReaderTransforms, StepAndRepeatSendsEveryCopyWhenItEnds) {
  const Collected read =
      readValid(metric("%ADD10C,1*%\nD10*\n%SRX3Y2I5J4*%\nX1000Y2000D03*\n%SR*%\nX0Y0D03*"));
  // Three columns by two rows make six copies, and the flash after the closing %SR adds the
  // seventh.
  ASSERT_EQ(read.objects.size(), 7u);
  std::vector<Point> expected;
  // The order is part of what is checked: x runs fastest, so the copies go (1,2), (6,2), (11,2)
  // and then the same at y 6.
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 3; ++column)
      expected.push_back({1.0 + 5 * column, 2.0 + 4 * row});
  }
  expected.push_back({0, 0});
  for (std::size_t i = 0; i < expected.size(); ++i) {
    expectPoint(centreOf(read.objects[i]), expected[i]);
    EXPECT_EQ(read.objects[i].line, i < 6 ? 6u : 8u);
  }
}

TEST(ReaderTransforms, StepAndRepeatEndsAtTheNextOneOrTheEndOfTheFile) {
  // Four repeats, none closed by a plain %SR: they send 2, 2, 1 and 2 objects, the last two at
  // M02. Steps are in the file's unit, so J0.5 is 12.7 mm and I0.1 is 2.54 mm.
  const Collected read = readValid(
      "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\n%SRX2Y1I1J0*%\nX0Y0D02*\nX1000D01*\n"
      "%SRX1Y2I0J0.5*%\nX0Y0D03*\n%SRX1Y1I0J0*%\nX0Y0D03*\n%SRX2Y1I0.1J0*%\nX0Y0D03*\nM02*\n");
  ASSERT_EQ(read.objects.size(), 7u);
  expectPoint(shapeOf<Stroke>(read.objects[1]).path.start, {25.4, 0});
  expectPoint(centreOf(read.objects[3]), {0, 12.7});
  expectPoint(centreOf(read.objects[4]), {0, 0});
  expectPoint(centreOf(read.objects[6]), {2.54, 0});
}

// Objects between %ABD and %AB are kept for the block and not drawn there. D12 holds a disc at
// (0,0) and a draw from (1,0) to (2,0); D13 holds one flash of D12 at (1,1).
TEST(ReaderTransforms, BlockAperturesFlashTheirObjectsPlacedAndNested) {
  const Collected read = readValid(
      metric("%ADD10C,1*%\n%ABD12*%\nD10*\nX0Y0D03*\nX1000Y0D02*\nX2000D01*\n%AB*%\n"
             "%ABD13*%\nD12*\nX1000Y1000D03*\n%AB*%\n"
             "D12*\nX5000Y5000D03*\nD13*\nX10000Y0D03*\n%LPC*%\n%LR90*%\nD12*\nX0Y0D03*"));
  ASSERT_EQ(read.apertures.size(), 3u);
  EXPECT_EQ(read.apertures[1].dCode, 12);
  EXPECT_EQ(read.apertures[1].shape, "block");
  // Each of the three flashes brings the two objects of D12, the one through D13 included.
  ASSERT_EQ(read.objects.size(), 6u);
  expectPoint(centreOf(read.objects[0]), {5, 5});
  expectPoint(shapeOf<Stroke>(read.objects[1]).path.start, {6, 5});
  expectPoint(centreOf(read.objects[2]), {11, 1});
  // The offsets of nested blocks add up: D13 flashed at (10,0), D12 within it at (1,1) and the
  // draw's end at (2,0) give (13,1).
  expectPoint(shapeOf<Stroke>(read.objects[3]).path.segments.at(0).to, {13, 1});
  for (std::size_t i = 0; i < 4; ++i) {
    // Flashed objects belong to the pad layer, even the draw within the block.
    EXPECT_EQ(read.objects[i].target, Target::padLayer);
    EXPECT_EQ(read.objects[i].polarity, Polarity::dark);
  }
  // Flashed clear and turned a quarter: the draw from (1,0) to (2,0) runs up.
  EXPECT_EQ(read.objects[4].polarity, Polarity::clear);
  expectPoint(shapeOf<Stroke>(read.objects[5]).path.segments.at(0).to, {0, 2});
}

TEST(ReaderTransforms, WarnsAboutBlocksThatDoNotMatch) {
  const Collected read = readGerber(metric("%AB*%\n%ABX*%\n%ABD12*%\n%ADD10C,1*%\nD10*\nX0Y0D03*"));
  EXPECT_EQ(read.warningText(),
            "3: end of a block aperture never begun %AB*% skipped\n"
            "4: bad block aperture %ABX*% skipped\n"
            "5: block aperture %ABD12*% without its closing %AB*% at the end of the file "
            "dropped\n");
  EXPECT_TRUE(read.objects.empty());
}

TEST(ReaderTransforms, AttributesAndNamesAreReadIntoComments) {
  const Collected read = readValid(
      metric("G04 #@! TF.GenerationSoftware,KiCad,Pcbnew,5.1.5*\n%TF.FileFunction,Copper,L1,Top*%\n"
             "%INBOARD*%\n%LNTOP COPPER*%\nG04 a plain comment*\n%TA.AperFunction,SMDPad*%\n"
             "%ADD10C,1*%\n%TD*%\n%TO.N,GND*%\nD10*\nX0Y0D03*\n%TD.N*%\n%ICAS*%\n%PFFILM1*%"));
  // Kept are the file attributes, whether in a G04 #@! comment or in %TF, and the %IN and %LN
  // names with their two letters. The plain comment, the aperture and object attributes, %TD, %IC
  // and %PF leave nothing here.
  EXPECT_EQ(read.comments,
            (std::vector<std::string>{"TF.GenerationSoftware,KiCad,Pcbnew,5.1.5",
                                      "TF.FileFunction,Copper,L1,Top", "INBOARD", "LNTOP COPPER"}));
  EXPECT_EQ(read.objects.size(), 1u);
}

TEST(ReaderTransforms, CommentsKeepTheirBlanksAndMayQuoteAnAttribute) {
  // The comment code may be g04, G4 or G04 without a blank after it. Blanks before the attribute
  // and a quoted % are dropped, while the blank within My Board stays. Without #@! a text that
  // starts with TF. is just a comment.
  const Collected read = readValid(
      metric("g04 #@!  TF.ProjectId,My Board,1*\nG4 #@! %TF.Part,Single*\nG04#@!TF.SameFile*\n"
             "G04 TF.not an attribute*\nG04*"));
  EXPECT_EQ(read.comments,
            (std::vector<std::string>{"TF.ProjectId,My Board,1", "TF.Part,Single", "TF.SameFile"}));
}

// The format, unit, polarity and name share one pair of percent signs, and each must take effect:
// the unit reaches the sink, the name becomes a comment, and the flash lands at (1,2) by the
// format.
TEST(ReaderTransforms, OneExtendedCommandMayHoldSeveral) {
  const Collected read = readValid(
      "%FSLAX24Y24*MOMM*IPPOS*LNTOP*%\n%ADD10C,1*%\nD10*\n"
      "X10000Y20000D03*\nM02*\n");
  EXPECT_EQ(read.units, std::vector<Unit>{Unit::millimetre});
  EXPECT_EQ(read.comments, std::vector<std::string>{"LNTOP"});
  ASSERT_EQ(read.objects.size(), 1u);
  expectPoint(centreOf(read.objects[0]), {1, 2});
}

TEST(ReaderTransforms, AKnockoutIsABoxOfItsOwnPolarity) {
  // In inch: the box's corner at (1 2), 3 wide and 4 high.
  const Collected read = readGerber(
      "%FSLAX24Y24*%\n%MOIN*%\n%KOCX1Y2I3J4*%\n%KODX0Y0I1J1*%\n%KO*%\n%KOCK0.1*%\nM02*\n");
  ASSERT_EQ(read.objects.size(), 2u);
  EXPECT_EQ(read.objects[0].polarity, Polarity::clear);
  EXPECT_EQ(read.objects[1].polarity, Polarity::dark);
  const Box& box = shapeOf<Box>(read.objects[0]);
  expectPoint(box.centre, {2.5 * 25.4, 4 * 25.4});
  EXPECT_NEAR(box.width, 3 * 25.4, 1e-9);
  EXPECT_NEAR(box.height, 4 * 25.4, 1e-9);
  EXPECT_EQ(read.warningText(), "6: knockout with a border %KOCK0.1*% skipped\n");
}

TEST(ReaderTransforms, WarnsAboutImageCommandsItCannotRead) {
  const Collected read = readGerber(
      metric("%IR45*%\n%MIA2*%\n%ASAZBY*%\n%IPX*%\n%SFA1B2*%\n%OFQ1*%\n%IJAL*%\n%LPX*%\n%LMQ*%\n"
             "%LSA*%\n%LS0*%\n%LRA*%\n%KOQ*%\n%SRX0Y1*%\n%MOCM*%\n%FSQ*%"));
  EXPECT_EQ(read.warningText(),
            "3: image rotation other than 0, 90, 180 or 270 skipped: %IR45*%\n"
            "4: mirror other than A0 or A1 and B0 or B1 skipped: %MIA2*%\n"
            "5: axis select other than AXBY or AYBX skipped: %ASAZBY*%\n"
            "6: image polarity other than POS or NEG skipped: %IPX*%\n"
            "7: scale factors that differ: round pens sized by sqrt(A*B), ellipses drawn in "
            "straight steps: %SFA1B2*%\n"
            "8: offset without A and B numbers skipped: %OFQ1*%\n"
            "9: image justification %IJAL*% not applied\n"
            "10: unknown polarity %LPX*% skipped\n"
            "11: unknown mirroring %LMQ*% skipped\n"
            "12: bad scale %LSA*% skipped\n"
            "13: bad scale %LS0*% skipped\n"
            "14: bad rotation %LRA*% skipped\n"
            "15: knockout %KOQ*% skipped\n"
            "16: step and repeat with a bad number of copies %SRX0Y1*% skipped\n"
            "17: unknown unit %MOCM*% skipped\n"
            "18: bad format %FSQ*% skipped\n");
}

}  // namespace
}  // namespace plotvex::exact::reader_test
