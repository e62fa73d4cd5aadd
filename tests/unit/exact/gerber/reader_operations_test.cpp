// The reader's operations: runs of draws as strokes, arcs in both quadrant modes, flashes, ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_collector.h"

namespace plotvex::exact::reader_test {
namespace {

const std::string apertures = "%ADD10C,0.5*%\n%ADD11R,2X1*%\n";

// Y2000 has no D-code and repeats the draw before it, keeping X at 1; X0D01 in turn keeps Y at 2.
TEST(ReaderOperations, ARunOfDrawsIsOneStrokeWithOnePen) {
  const Collected read =
      readValid(metric(apertures + "D10*\nX0Y0D02*\nG01X1000Y0D01*\nX1000Y1000D01*\n"
                                   "Y2000*\nX0D01*"));
  ASSERT_EQ(read.objects.size(), 1u);
  const Object& object = read.objects[0];
  EXPECT_EQ(object.target, Target::wireLayer);
  EXPECT_EQ(object.polarity, Polarity::dark);
  EXPECT_EQ(object.line, 7u);  // its first draw
  const Stroke& stroke = shapeOf<Stroke>(object);
  EXPECT_EQ(stroke.pen.kind, Pen::Kind::circle);
  EXPECT_DOUBLE_EQ(stroke.pen.width, 0.5);
  expectPoint(stroke.path.start, {0, 0});
  ASSERT_EQ(stroke.path.segments.size(), 4u);
  const std::vector<Point> ends{{1, 0}, {1, 1}, {1, 2}, {0, 2}};
  for (std::size_t i = 0; i < ends.size(); ++i) {
    expectPoint(stroke.path.segments[i].to, ends[i]);
    // A sweep of 0 marks a straight segment.
    EXPECT_EQ(stroke.path.segments[i].sweepDegrees, 0);
  }
}

// One number per object in the order sent: the segments of a stroke or of a region's contour, and
// 0 for a flash.
struct RunCase {
  const char* name;
  std::string body;
  std::vector<std::size_t> segmentsPerStroke;
};

// Every body first draws one segment to (1 0). What follows either closes that stroke, giving {1,
// 1}, or lets the next draw join it, giving {2}. Setting a value to what it already is does not
// count as a change.
TEST(ReaderOperations, EndsARunOnAnythingThatChangesTheStroke) {
  const std::string start = apertures + "D10*\nX0Y0D02*\nX1000D01*\n";
  const std::vector<RunCase> cases{
      {"a move", start + "X0Y1000D02*\nX1000D01*\nX2000D01*", {1, 2}},
      {"another aperture", start + "D11*\nX2000D01*", {1, 1}},
      {"G54 of the same aperture keeps the run", start + "G54D10*\nX2000D01*", {2}},
      {"another polarity", start + "%LPC*%\nX2000D01*", {1, 1}},
      {"the same polarity again keeps the run", start + "%LPD*%\nX2000D01*", {2}},
      {"a flash", start + "X2000D03*\nX3000D01*", {1, 0, 1}},
      {"an aperture rotation", start + "%LR45*%\nX2000D01*", {1, 1}},
      {"the same aperture scale keeps the run", start + "%LS1*%\nX2000D01*", {2}},
      {"a comment and an attribute other than the net keep the run",
       start + "G04 next*\n%TO.P,U1,1*%\n%TA.AperFunction,Conductor*%\nX2000D01*",
       {2}},
      {"a net of its own ends the run", start + "%TO.N,GND*%\nX2000D01*", {1, 1}},
      {"a region",
       start + "G36*\nX0Y0D02*\nX5000D01*\nY5000D01*\nX0Y0D01*\nG37*\nX1000D01*",
       {1, 3, 1}},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Collected read = readValid(metric(c.body));
    // The numbers are looked up by object index below, so the counts must agree first.
    ASSERT_EQ(read.objects.size(), c.segmentsPerStroke.size());
    for (std::size_t i = 0; i < read.objects.size(); ++i) {
      if (const auto* stroke = std::get_if<Stroke>(&read.objects[i].shape)) {
        EXPECT_EQ(stroke->path.segments.size(), c.segmentsPerStroke[i]) << "object " << i;
      } else if (const auto* area = std::get_if<Area>(&read.objects[i].shape)) {
        ASSERT_EQ(area->contours.size(), 1u);
        EXPECT_EQ(area->contours[0].segments.size(), c.segmentsPerStroke[i]) << "object " << i;
      } else {
        EXPECT_EQ(c.segmentsPerStroke[i], 0u) << "object " << i << " is a flash";
      }
    }
  }
}

// A piece holds at most 4096 segments, so 10000 draws need at least three. The test pins the limit
// and the joins, not where the cuts fall.
TEST(ReaderOperations, SplitsAVeryLongRunIntoPiecesThatJoin) {
  std::string body = apertures + "D10*\nX0Y0D02*\n";
  constexpr int draws = 10000;
  for (int i = 1; i <= draws; ++i) body += "X" + std::to_string(i) + "D01*\n";
  const Collected read = readValid(metric(body));
  ASSERT_EQ(read.objects.size(), 3u);
  std::size_t total = 0;
  Point expectedStart{0, 0};
  for (const Object& object : read.objects) {
    const Stroke& stroke = shapeOf<Stroke>(object);
    EXPECT_LE(stroke.path.segments.size(), 4096u);
    expectPoint(stroke.path.start, expectedStart);
    // The next piece has to start exactly here, or the drawn line would have a gap.
    expectedStart = stroke.path.segments.back().to;
    total += stroke.path.segments.size();
  }
  EXPECT_EQ(total, static_cast<std::size_t>(draws));
  // In 3.3 digits the last draw, X10000, is at 10 mm.
  expectPoint(expectedStart, {draws / 1000.0, 0});
}

// Scaling by 0.5 turns the 2 by 1 rectangle into 1 by 0.5, while the rotation stays a separate
// angle of the pen and leaves width and height alone.
TEST(ReaderOperations, StrokesARectangleWithItsRotatedAndScaledSize) {
  const Collected read =
      readValid(metric(apertures + "D11*\n%LR30*%\n%LS0.5*%\nX0Y0D02*\nX5000D01*"));
  ASSERT_EQ(read.objects.size(), 1u);
  const Pen& pen = shapeOf<Stroke>(read.objects[0]).pen;
  EXPECT_EQ(pen.kind, Pen::Kind::rectangle);
  EXPECT_DOUBLE_EQ(pen.width, 1);
  EXPECT_DOUBLE_EQ(pen.height, 0.5);
  EXPECT_DOUBLE_EQ(pen.rotationDegrees, 30);
}

// A positive sweep runs counterclockwise and a negative one clockwise.
struct ArcCase {
  const char* name;
  std::string body;  // from (1,0) with D10
  Point centre;
  double sweep;
  Point end;
};

// G75 offsets are signed and lead from the start to the centre: (1 0) with I-1000 gives (0 0), and
// going clockwise from there to (0 1) takes the long way, -270. An end equal to the start is a
// full circle. G74 offsets carry no sign, so the reader has to choose: I1000 allows the centres (2
// 0) and (0 0), and only (0 0) is equally far from both ends.
TEST(ReaderOperations, DrawsArcsInBothQuadrantModesWithModalCodes) {
  const std::string start = apertures + "D10*\nX1000Y0D02*\n";
  const std::vector<ArcCase> cases{
      {"G75 G03 in the block", start + "G75*\nG03X0Y1000I-1000J0D01*", {0, 0}, 90, {0, 1}},
      {"G75 G02 the long way", start + "G75*\nG02X0Y1000I-1000D01*", {0, 0}, -270, {0, 1}},
      {"G75 a full circle, J left out", start + "G75*\nG03X1000Y0I-1000D01*", {0, 0}, 360, {1, 0}},
      {"G75 only I: the end is the start", start + "G75*\nG02I-1000D01*", {0, 0}, -360, {1, 0}},
      {"G74 unsigned offsets", start + "G74*\nG03X0Y1000I1000J0D01*", {0, 0}, 90, {0, 1}},
      {"G74 clockwise", start + "G74*\nG02X0Y-1000I1000D01*", {0, 0}, -90, {0, -1}},
      {"G codes on their own line, then only coordinates",
       start + "G75*\nG03*\nX0Y1000I-1000D01*",
       {0, 0},
       90,
       {0, 1}},
      {"the old mode order G02 before G75 in one block",
       start + "G02G75X0Y1000I-1000J0D01*",
       {0, 0},
       -270,
       {0, 1}},
  };
  for (const ArcCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Collected read = readValid(metric(c.body));
    ASSERT_EQ(read.objects.size(), 1u);
    const Stroke& stroke = shapeOf<Stroke>(read.objects[0]);
    ASSERT_EQ(stroke.path.segments.size(), 1u);
    const Segment& arc = stroke.path.segments[0];
    expectPoint(arc.centre, c.centre);
    EXPECT_NEAR(arc.sweepDegrees, c.sweep, 1e-9);
    expectPoint(arc.to, c.end);
  }
}

// The second arc has no G code. It runs from (0 1) with J-1000, so about (0 0) again, and turns
// another 90 degrees.
TEST(ReaderOperations, ArcModeStaysUntilG01) {
  const Collected read = readValid(
      metric(apertures + "D10*\nX1000Y0D02*\nG75*\nG03X0Y1000I-1000D01*\nX-1000Y0J-1000D01*\n"
                         "G01X0Y0D01*"));
  // Changing between arcs and lines does not end the run, since the pen stays the same.
  ASSERT_EQ(read.objects.size(), 1u);
  const Stroke& stroke = shapeOf<Stroke>(read.objects[0]);
  ASSERT_EQ(stroke.path.segments.size(), 3u);
  EXPECT_NEAR(stroke.path.segments[1].sweepDegrees, 90, 1e-9);
  expectPoint(stroke.path.segments[1].centre, {0, 0});
  EXPECT_EQ(stroke.path.segments[2].sweepDegrees, 0);
}

// "G03X2000Y0D01*" from (1,0) with I and J left out puts the centre on the
// start: no circle passes through both ends, and the file is wrong. Ends a
// rounding apart from the circle are no fault.
TEST(ReaderOperations, WarnsAboutAnArcWhoseEndsAreNotOnOneCircle) {
  const Collected read = readGerber(
      metric(apertures + "D10*\nX1000Y0D02*\nG75*\nG03X2000Y0D01*\nX1000Y1001I-1000D01*"));
  // Only the first arc is named. The second goes from (2 0) about (1 0) to (1 1.001), and its
  // radii of 1 and 1.001 differ by one unit of the last digit, which is accepted.
  EXPECT_EQ(read.warningText(),
            "8: arc whose ends are not equally far from its centre drawn anyway\n");
  ASSERT_EQ(read.objects.size(), 1u);
  EXPECT_EQ(shapeOf<Stroke>(read.objects[0]).path.segments.size(), 2u);
}

TEST(ReaderOperations, ArcEndingOffItsEndPointEndsItsStroke) {
  // About (0 0) from (1 0) to (0 0.5): the arc ends at (0 1); the line after
  // it starts at the end point (0 0.5), with nothing drawn between them.
  const Collected read =
      readGerber(metric(apertures + "D10*\nX1000Y0D02*\nG75*\nG03X0Y500I-1000J0D01*\n"
                                    "G01X-1000Y500D01*"));
  EXPECT_EQ(read.warningText(),
            "8: arc whose ends are not equally far from its centre drawn anyway\n");
  // The arc and the line cannot share a stroke, because a segment starts where the one before it
  // ended, and here these are two different points.
  ASSERT_EQ(read.objects.size(), 2u);
  const Stroke& arc = shapeOf<Stroke>(read.objects[0]);
  ASSERT_EQ(arc.path.segments.size(), 1u);
  // The segment's end lies on the arc's circle, not at the point written in the file.
  expectPoint(arc.path.segments[0].to, {0, 1});
  const Stroke& line = shapeOf<Stroke>(read.objects[1]);
  expectPoint(line.path.start, {0, 0.5});
}

// A G74 arc is a quarter at most: where no centre of its offsets fits, it
// still runs to its end point, the run of draws goes on from there, and the
// line says what was drawn.
TEST(ReaderOperations, WarnsAboutASingleQuadrantArcThatNoCentreFits) {
  // The first arc would need its centre midway, at x 0.45, but I150 from 0.4 allows only 0.25 or
  // 0.55. The second, from (0.5 0.3), has the centres (1.5 0.3) and (-0.5 0.3), and neither is as
  // far from (3.5 1.3) as from the start.
  const Collected read =
      readGerber(metric(apertures + "D10*\nX400Y300D02*\nG74*\nG02X500Y300I150J300D01*\n"
                                    "X3500Y1300I1000J0D01*\nG01X3500Y0D01*"));
  EXPECT_EQ(read.warningText(),
            "8: single-quadrant arc whose ends no centre of its offsets fits drawn to its end "
            "point within a quarter turn\n"
            "9: single-quadrant arc that no centre of its offsets turns within a quarter drawn "
            "as a straight line\n");
  // Both replacements end at the point written in the file, so the run is not broken.
  ASSERT_EQ(read.objects.size(), 1u);
  const Stroke& stroke = shapeOf<Stroke>(read.objects[0]);
  ASSERT_EQ(stroke.path.segments.size(), 3u);
  const Segment& nearest = stroke.path.segments[0];
  expectPoint(nearest.to, {0.5, 0.3});
  // Negative because G02 is clockwise, and short of a quarter turn.
  EXPECT_LT(nearest.sweepDegrees, 0);
  EXPECT_GT(nearest.sweepDegrees, -90);
  const Segment& line = stroke.path.segments[1];
  expectPoint(line.to, {3.5, 1.3});
  EXPECT_EQ(line.sweepDegrees, 0);
  expectPoint(stroke.path.segments[2].to, {3.5, 0});
}

TEST(ReaderOperations, FlashesGoToThePadLayerWithTheirLine) {
  const Collected read = readValid(metric(apertures + "D10*\nX1000Y2000D03*\nD11*\nX3000D03*"));
  ASSERT_EQ(read.objects.size(), 2u);
  EXPECT_EQ(read.objects[0].target, Target::padLayer);
  EXPECT_EQ(read.objects[0].line, 6u);
  EXPECT_DOUBLE_EQ(shapeOf<Disc>(read.objects[0]).diameter, 0.5);
  const Box& box = shapeOf<Box>(read.objects[1]);
  // The second flash gives only X, so Y stays at 2 from the first.
  expectPoint(box.centre, {3, 2});
  EXPECT_DOUBLE_EQ(box.width, 2);
  EXPECT_DOUBLE_EQ(box.height, 1);
}

// With no D-code so far the block draws nothing but still sets the current point; the draw then
// starts at (1 1) and not at the origin. No aperture needs to be selected yet.
TEST(ReaderOperations, ACoordinateBlockBeforeAnyOperationIsAMove) {
  const Collected read = readValid(metric(apertures + "G01X1000Y1000*\nD10*\nX2000Y1000D01*"));
  ASSERT_EQ(read.objects.size(), 1u);
  expectPoint(shapeOf<Stroke>(read.objects[0]).path.start, {1, 1});
}

TEST(ReaderOperations, WarnsOnceAboutAnUndefinedApertureAndDrawsNothingWithIt) {
  const Collected read =
      readGerber(metric("D12*\nX0Y0D02*\nX1000D01*\nX2000D01*\nX0D03*\n%ADD12C,1*%\nX0D03*"));
  EXPECT_EQ(read.warningText(), "5: draw with the undefined aperture D12 skipped\n");
  ASSERT_EQ(read.objects.size(), 1u);
  EXPECT_EQ(read.objects[0].line, 9u);
}

// After the end code come a flash and an unknown command: were they read, there would be a second
// object and a warning.
TEST(ReaderOperations, M02EndsTheFileAndTheRestIsNotRead) {
  for (const char* end : {"M02", "M30"}) {
    SCOPED_TRACE(end);
    const Collected read = readGerber(
        "%FSLAX33Y33*%\n%MOMM*%\n%ADD10C,1*%\nD10*\nX0Y0D02*\n"
        "X1000D01*\n" +
        std::string(end) + "*\nX5000D03*\n%XY*%\n");
    EXPECT_TRUE(read.ended);
    EXPECT_TRUE(read.warnings.empty()) << read.warningText();
    ASSERT_EQ(read.objects.size(), 1u);
    EXPECT_EQ(read.counts.objects, 1u);
  }
}

// M00 and M01 are passed over without a warning, and the flash after them still arrives.
TEST(ReaderOperations, ProgramStopsDoNotEndTheFile) {
  const Collected read = readValid(metric(apertures + "D10*\nX0Y0D03*\nM00*\nM01*\nX1000D03*"));
  EXPECT_EQ(read.objects.size(), 2u);
}

// The stroke is still open when the text runs out, and finish has to send it. The warning carries
// the number of the last line.
TEST(ReaderOperations, WarnsAboutAFileWithoutM02AndSendsWhatIsOpen) {
  const Collected read =
      readGerber("%FSLAX33Y33*%\n%MOMM*%\n%ADD10C,1*%\nD10*\nX0Y0D02*\nX1000D01*\n");
  EXPECT_FALSE(read.ended);
  EXPECT_EQ(read.warningText(), "6: no M02 at the end of the file\n");
  EXPECT_EQ(read.objects.size(), 1u);
  EXPECT_EQ(read.counts.lines, 6u);
  EXPECT_EQ(read.counts.warnings, 1u);
}

TEST(ReaderOperations, WarnsAboutCodesItDoesNotKnowAndGoesOn) {
  const Collected read =
      readGerber(metric(apertures + "D10*\nG99*\nD05*\nM99*\nQ12*\nG01X1000D03*\n%XY12*%"));
  EXPECT_EQ(read.warningText(),
            "6: unknown code G99 in block \"G99*\" skipped\n"
            "7: unknown code D5 in block \"D05*\" skipped\n"
            "8: unknown code M99 in block \"M99*\" skipped\n"
            "9: unknown word in block \"Q12*\" skipped\n"
            "11: unknown command %XY12*% skipped\n");
  EXPECT_EQ(read.objects.size(), 1u);
}

}  // namespace
}  // namespace plotvex::exact::reader_test
