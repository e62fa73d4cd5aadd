// The script writer: each kind of object as its commands, the wire limit, layers and counts.
#include "exact/eagle/script_writer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace plotvex::exact {
namespace {

// Checks the exact text the script writer gives for small hand-made objects. Short helpers build
// pens, segments, contours and objects, and one of them runs a new writer over a single object and
// returns the whole script, which a table of cases compares with the expected lines. The later
// tests cover the width limit, layers, units, counts and comments; where the result depends on
// what was written before, they keep one writer over several objects. These two layer numbers are
// user layers, so polygons come without the settings that signal layers need.
constexpr int kWireLayer = 101;
constexpr int kPadLayer = 102;

// Every line gets its line end, the last one too, because the scripts are compared whole. An
// element may hold a line break of its own, as the two-line polygon in the signal layer test does.
std::string lines(std::initializer_list<std::string_view> list) {
  std::string text;
  for (std::string_view line : list) text.append(line).append("\r\n");
  return text;
}

// The polarity stays at its default, so a test that needs a clear object has to set it afterwards.
Object on(Shape shape, Target target = Target::wireLayer) {
  Object object;
  object.shape = std::move(shape);
  object.target = target;
  return object;
}

Stroke stroke(Pen pen, Point start, std::initializer_list<Segment> segments) {
  return {Path{start, segments}, pen};
}

Pen round(double width) {
  return {Pen::Kind::circle, width, 0, 0};
}

// A sweep of 0 marks a straight segment, and its centre is left at zero.
Segment line(double x, double y) {
  return {{x, y}, 0, {}};
}

// The sweep is in degrees, positive counter-clockwise. End, sweep and centre are given separately
// and must agree with the point before: from (0, 0), -90 about (10, 0) ends at (10, 10).
Segment arc(double x, double y, double sweep, double cx, double cy) {
  return {{x, y}, sweep, {cx, cy}};
}

// Nothing is closed here: the callers give the last segment back to the start themselves.
Path contour(Point start, std::initializer_list<Segment> segments) {
  return {start, segments};
}

// A new writer for each call means no layer or polygon setting is left over from another object.
// Objects on the wire layer therefore start without a CHANGE LAYER line, while a flash on the pad
// layer has one first. The unit is set before the write, and finish comes before the text is read
// because it adds the closing RATSNEST on signal layers.
std::string written(const Object& object, Unit unit = Unit::millimetre, int wire = kWireLayer) {
  ScriptWriter writer(wire, kPadLayer);
  writer.setUnit(unit);
  writer.write(object);
  writer.finish();
  return writer.text();
}

struct DrawCase {
  const char* what;
  Object object;
  std::string script;
};

class DrawingTable : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawingTable, WritesTheCommands) {
  EXPECT_EQ(written(GetParam().object), GetParam().script);
}

// The name becomes part of the test's name, so each one must be unique and made of letters, digits
// or underscores, as googletest requires.
std::string caseName(const ::testing::TestParamInfo<DrawCase>& info) {
  return info.param.what;
}

// In these cases CIRCLE has a centre and a point on the circle, and width 0 means filled. A ring
// of 1 with a hole of 0.6 becomes a line (1 - 0.6) / 2 = 0.2 wide on radius 0.4. A pen 3 wide on a
// circle of radius 1 covers its middle, so it is a disc of radius 1 + 1.5 = 2.5. A sweep of 270 is
// written as two of 135, and a box turned by 210.5 as R30.5, since a half turn changes nothing.
// Polygon corners move in by 0.01 / 2 = 0.005, so the drawn line's outer edge falls on the
// outline.
INSTANTIATE_TEST_SUITE_P(
    ExactScript, DrawingTable,
    ::testing::Values(
        DrawCase{"RoundDrawsAreOneWire",
                 on(stroke(round(0.25), {0, 0}, {line(10, 0), line(10, 10)})),
                 lines({"WIRE 0.25 ROUND (0 0) (10 0) (10 10);"})},
        DrawCase{"LongRunsGoOnOverLinesThatStartWithABlank",
                 on(stroke(round(0.1), {0, 0},
                           {line(1, 0), line(2, 0), line(3, 0), line(4, 0), arc(5, 1, 90, 4, 1)})),
                 lines({"WIRE 0.1 ROUND (0 0) (1 0) (2 0) (3 0)", " (4 0) +90 (5 1);"})},
        DrawCase{"ZeroSizeApertureIsTheThinnestWire", on(stroke(round(0), {0, 0}, {line(1, 1)})),
                 lines({"WIRE 0 ROUND (0 0) (1 1);"})},
        DrawCase{"ArcHasItsCurveAngleClockwiseNegative",
                 on(stroke(round(0.25), {0, 0}, {arc(10, 10, -90, 10, 0)})),
                 lines({"WIRE 0.25 ROUND (0 0) -90 (10 10);"})},
        DrawCase{"ArcOverHalfATurnIsTwoHalves",
                 on(stroke(round(0.2), {1, 0}, {arc(0, -1, 270, 0, 0)})),
                 lines({"WIRE 0.2 ROUND (1 0) +135 (-0.70711 0.70711) +135 (0 -1);"})},
        DrawCase{"FullCircleIsACircleOfThePenWidth",
                 on(stroke(round(0.2), {1, 0}, {arc(1, 0, 360, 0, 0)})),
                 lines({"CIRCLE 0.2 (0 0) (1 0);"})},
        DrawCase{"FullCircleWithAPenWiderThanItIsADisc",
                 on(stroke(round(3), {1, 0}, {arc(1, 0, 360, 0, 0)})),
                 lines({"CIRCLE 0 (0 0) (2.5 0);"})},
        DrawCase{"HairlineFullCircleStaysAWireBecauseCircle0Fills",
                 on(stroke(round(0), {1, 0}, {arc(1, 0, -360, 0, 0)})),
                 lines({"WIRE 0 ROUND (1 0) -180 (-1 0) -180 (1 0);"})},
        DrawCase{"DrawToTheSamePointIsADot", on(stroke(round(0.5), {3, 4}, {line(3, 4)})),
                 lines({"CIRCLE 0 (3 4) (3.25 4);"})},
        DrawCase{"SegmentShorterThanTheScriptStepIsLeftOut",
                 on(stroke(round(0.5), {0, 0}, {line(1, 0), line(1.000001, 0), line(1, 1)})),
                 lines({"WIRE 0.5 ROUND (0 0) (1 0) (1 1);"})},
        // The editor keeps 0.1 micrometre: points closer than that are one click.
        DrawCase{"PointsWithinATenthOfAMicrometreAreOneClick",
                 on(stroke(round(0.5), {0, 0}, {line(1, 0), line(1.00009, 0), line(1, 1)})),
                 lines({"WIRE 0.5 ROUND (0 0) (1 0) (1 1);"})},
        DrawCase{"CornersOneClickFromTheFirstAreLeftOut",
                 on(Area{{contour({0, 0}, {line(4, 0), line(4, 4), line(0, 4), line(0.00005, 0),
                                           line(0, 0)})}}),
                 lines({"POLYGON 0.01 (0.005 0.005) (3.995 0.005) (3.995 3.995) (0.005 3.995)",
                        " (0.005 0.005);"})},
        DrawCase{
            "RectanglePenDrawIsTheHullOfBothEnds",
            on(stroke({Pen::Kind::rectangle, 2, 1, 0}, {0, 0}, {line(10, 0)})),
            lines({"POLYGON 0.01 (-0.995 -0.495) (10.995 -0.495) (10.995 0.495) (-0.995 0.495)",
                   " (-0.995 -0.495);"})},
        DrawCase{"RectanglePenThatDoesNotMoveIsARect",
                 on(stroke({Pen::Kind::rectangle, 2, 1, 0}, {5, 5}, {})),
                 lines({"RECT (4 4.5) (6 5.5);"})},
        DrawCase{"CircleFlashIsAFilledCircle", on(Disc{{1, 2}, 0.5}, Target::padLayer),
                 lines({"CHANGE LAYER 102;", "CIRCLE 0 (1 2) (1.25 2);"})},
        DrawCase{"CircleWithHoleIsARingOfHalfTheDifference", on(Ring{{0, 0}, 1, 0.6}),
                 lines({"CIRCLE 0.2 (0 0) (0.4 0);"})},
        DrawCase{"RingWithoutHoleIsADisc", on(Ring{{0, 0}, 1, 0}),
                 lines({"CIRCLE 0 (0 0) (0.5 0);"})},
        DrawCase{"RectangleFlashIsARect", on(Box{{1, 1}, 2, 1, 0}),
                 lines({"RECT (0 0.5) (2 1.5);"})},
        DrawCase{"QuarterTurnSwapsTheSides", on(Box{{1, 1}, 2, 1, -270}),
                 lines({"RECT (0.5 0) (1.5 2);"})},
        DrawCase{"HalfTurnChangesNothing", on(Box{{1, 1}, 2, 1, 180}),
                 lines({"RECT (0 0.5) (2 1.5);"})},
        DrawCase{"OtherTurnsAreWrittenAsRotation", on(Box{{1, 1}, 2, 1, 210.5}),
                 lines({"RECT R30.5 (0 0.5) (2 1.5);"})},
        DrawCase{"TurnFinerThanATenthIsAPolygon", on(Box{{0, 0}, 2, 2, 45.01}),
                 lines({"POLYGON 0.01 (0.00025 -1.40714) (1.40714 0.00025) (-0.00025 1.40714) "
                        "(-1.40714 -0.00025)",
                        " (0.00025 -1.40714);"})},
        DrawCase{"ObroundIsOneWireBetweenItsRoundEnds", on(Obround{{0, 0}, 3, 1, 0}),
                 lines({"WIRE 1 ROUND (-1 0) (1 0);"})},
        DrawCase{"UprightObround", on(Obround{{0, 0}, 1, 3, 0}),
                 lines({"WIRE 1 ROUND (0 -1) (0 1);"})},
        DrawCase{"TurnedObround", on(Obround{{0, 0}, 3, 1, 90}),
                 lines({"WIRE 1 ROUND (0 -1) (0 1);"})},
        DrawCase{"ObroundOfEqualSizesIsADisc", on(Obround{{0, 0}, 2, 2, 30}),
                 lines({"CIRCLE 0 (0 0) (1 0);"})},
        DrawCase{"RegionIsMovedInByHalfThePolygonWidth",
                 on(Area{{contour({0, 0}, {line(4, 0), line(4, 4), line(0, 4), line(0, 0)})}}),
                 lines({"POLYGON 0.01 (0.005 0.005) (3.995 0.005) (3.995 3.995) (0.005 3.995)",
                        " (0.005 0.005);"})},
        DrawCase{"ClockwiseRegionIsMovedInToo",
                 on(Area{{contour({0, 0}, {line(0, 4), line(4, 4), line(4, 0), line(0, 0)})}}),
                 lines({"POLYGON 0.01 (0.005 0.005) (0.005 3.995) (3.995 3.995) (3.995 0.005)",
                        " (0.005 0.005);"})},
        DrawCase{
            "RegionArcsAreCurveAnglesOnRadiiMovedInToo",
            on(Area{{contour({0, 0}, {line(2, 0), arc(2, 2, 180, 2, 1), line(0, 2), line(0, 0)})}}),
            lines({"POLYGON 0.01 (0.005 0.005) (2 0.005) +180 (2 1.995) (0.005 1.995)",
                   " (0.005 0.005);"})},
        DrawCase{
            "HollowArcOfARegionGrowsItsRadius",
            on(Area{{contour({0, 0}, {line(4, 0), line(4, 4), arc(0, 4, -90, 2, 6), line(0, 0)})}}),
            lines({"POLYGON 0.01 (0.005 0.005) (3.995 0.005) (3.995 3.98793) -90 (0.005 3.98793)",
                   " (0.005 0.005);"})},
        DrawCase{"CurvedClosingEdgeIsWrittenBackToTheFirstCorner",
                 on(Area{{contour({1, 0}, {arc(1, 0, 360, 0, 0)})}}),
                 // Two half turns make four quarters: three corners at least.
                 lines({"POLYGON 0.01 (0 -0.995) +90 (0.995 0) +90 (0 0.995) +90 (-0.995 0)",
                        " +90 (0 -0.995);"})},
        DrawCase{
            "EachContourIsAPolygon",
            on(Area{{contour({0, 0}, {line(1, 0), line(0, 1), line(0, 0)}),
                     contour({5, 5}, {line(6, 5), line(5, 6), line(5, 5)})}}),
            lines({"POLYGON 0.01 (0.005 0.005) (0.98793 0.005) (0.005 0.98793) (0.005 0.005);",
                   "POLYGON 0.01 (5.005 5.005) (5.98793 5.005) (5.005 5.98793) (5.005 5.005);"})},
        DrawCase{
            "CutInStartingAtItsFootStartsAtALoneCorner",
            on(Area{{contour({0, 5}, {line(3, 5), line(3, 7), line(7, 7), line(7, 3), line(3, 3),
                                      line(3, 5), line(0, 5), line(0, 0), line(10, 0), line(10, 10),
                                      line(0, 10), line(0, 5)})}}),
            lines({"POLYGON 0.01 (2.995 7.005) (7.005 7.005) (7.005 2.995) (2.995 2.995)",
                   " (2.995 4.995) (0.005 4.995) (0.005 0.005) (9.995 0.005)",
                   " (9.995 9.995) (0.005 9.995) (0.005 5.005) (2.995 5.005)", " (2.995 7.005);"})},
        DrawCase{
            "SliverNarrowerThanThePolygonWidthStaysAsDrawn",
            on(Area{{contour({0, 0}, {line(1, 0), line(1, 0.006), line(0, 0.006), line(0, 0)})}}),
            lines({"POLYGON 0.01 (0 0) (1 0) (1 0.006) (0 0.006)", " (0 0);"})},
        DrawCase{"RegionWithoutAreaIsLeftOut",
                 on(Area{{contour({0, 0}, {line(1, 0), line(0, 0)})}}), ""}),
    caseName);

// The editor's widest wire is 13.1 mm: at the limit a wire, beyond it outlines.
TEST(ExactScriptLimits, WireUpToTheWidestWidth) {
  EXPECT_EQ(written(on(stroke(round(13.1), {0, 0}, {line(20, 0)}))),
            lines({"WIRE 13.1 ROUND (0 0) (20 0);"}));
  // The wire is as wide as the shorter side, and its ends lie (30 - 13.1) / 2 = 8.45 from the
  // centre.
  EXPECT_EQ(written(on(Obround{{0, 0}, 13.1, 30, 0})),
            lines({"WIRE 13.1 ROUND (0 -8.45) (0 8.45);"}));
  // The line is (30 - 3.8) / 2 = 13.1 wide, just at the limit, and its middle runs on radius (15 +
  // 1.9) / 2 = 8.45.
  EXPECT_EQ(written(on(Ring{{0, 0}, 30, 3.8})), lines({"CIRCLE 13.1 (0 0) (8.45 0);"}));
}

// The round ends have radius 14 / 2 = 7. The body spans the centre line from end to end, 7 to each
// side, and is moved in by 0.005, hence 6.995 and 19.995.
TEST(ExactScriptLimits, WiderStrokeIsItsBodyAndEndDiscs) {
  EXPECT_EQ(written(on(stroke(round(14), {0, 0}, {line(20, 0)}))),
            lines({"CIRCLE 0 (0 0) (7 0);",
                   "POLYGON 0.01 (0.005 -6.995) (19.995 -6.995) (19.995 6.995) (0.005 6.995)",
                   " (0.005 -6.995);", "CIRCLE 0 (20 0) (27 0);"}));
}

// The end centres lie (34 - 14) / 2 = 10 from the middle. Unlike the stroke, the obround has its
// body first and both discs after it, and the comparison depends on that order.
TEST(ExactScriptLimits, WiderObroundIsItsBodyAndEndDiscs) {
  EXPECT_EQ(written(on(Obround{{0, 0}, 34, 14, 0})),
            lines({"POLYGON 0.01 (-9.995 -6.995) (9.995 -6.995) (9.995 6.995) (-9.995 6.995)",
                   " (-9.995 -6.995);", "CIRCLE 0 (-10 0) (-3 0);", "CIRCLE 0 (10 0) (17 0);"}));
}

// Each outline runs along the outer arc at +90 and back along the inner one at -90.
TEST(ExactScriptLimits, WiderRingIsFourQuarterPolygons) {
  // Line width 15: the radii 20 and 5; each piece is moved in by 0.005,
  // its arcs and its sides alike.
  EXPECT_EQ(
      written(on(Ring{{0, 0}, 40, 10})),
      lines(
          {"POLYGON 0.01 (19.995 0.005) +90 (0.005 19.995) (0.005 5.005) -90 (5.005 0.005)",
           " (19.995 0.005);",
           "POLYGON 0.01 (-0.005 19.995) +90 (-19.995 0.005) (-5.005 0.005) -90 (-0.005 5.005)",
           " (-0.005 19.995);",
           "POLYGON 0.01 (-19.995 -0.005) +90 (-0.005 -19.995) (-0.005 -5.005) -90 (-5.005 -0.005)",
           " (-19.995 -0.005);",
           "POLYGON 0.01 (0.005 -19.995) +90 (19.995 -0.005) (5.005 -0.005) -90 (0.005 -5.005)",
           " (0.005 -19.995);"}));
}

// A pen 20 wide on radius 30 covers the radii 20 to 40, and half the polygon width takes these to
// 20.005 and 39.995. The discs of radius 10 make the round ends.
TEST(ExactScriptLimits, WiderArcStrokeIsRingPiecesAndEndDiscs) {
  const std::string script = written(on(stroke(round(20), {30, 0}, {arc(0, 30, 90, 0, 0)})));
  EXPECT_EQ(
      script,
      lines({"CIRCLE 0 (30 0) (40 0);",
             "POLYGON 0.01 (39.995 0.005) +90 (0.005 39.995) (0.005 20.005) -90 (20.005 0.005)",
             " (39.995 0.005);", "CIRCLE 0 (0 30) (10 30);"}));
}

// The pen reaches 10 to each side of radius 5, so the inner radius would be negative. The piece
// has no inner arc and runs to a corner by the centre instead; its outer radius is 5 + 10 = 15,
// moved in to 14.995.
TEST(ExactScriptLimits, WiderArcAroundACloseCentreIsAPieSlice) {
  const std::string script = written(on(stroke(round(20), {5, 0}, {arc(0, 5, 90, 0, 0)})));
  EXPECT_EQ(script,
            lines({"CIRCLE 0 (5 0) (15 0);",
                   "POLYGON 0.01 (14.995 0.005) +90 (0.005 14.995) (0.005 0.005) (14.995 0.005);",
                   "CIRCLE 0 (0 5) (10 5);"}));
}

// One writer takes all three objects because it remembers the current layer: the second flash
// needs no new CHANGE LAYER, and the stroke after it does.
TEST(ExactScriptLayers, FlashesGoToThePadLayerAndDrawsBack) {
  ScriptWriter writer(kWireLayer, kPadLayer);
  writer.setUnit(Unit::millimetre);
  writer.write(on(Disc{{0, 0}, 1}, Target::padLayer));
  writer.write(on(Disc{{1, 0}, 1}, Target::padLayer));
  writer.write(on(stroke(round(0.1), {0, 0}, {line(1, 0)})));
  EXPECT_EQ(writer.text(),
            lines({"CHANGE LAYER 102;", "CIRCLE 0 (0 0) (0.5 0);", "CIRCLE 0 (1 0) (1.5 0);",
                   "CHANGE LAYER 101;", "WIRE 0.1 ROUND (0 0) (1 0);"}));
}

// The settings come just before the first polygon, not before the wire, and are not repeated after
// the change to layer 16. RATSNEST comes last, once, from finish.
TEST(ExactScriptLayers, SignalLayerPolygonsGetTheirSettingsOnceAndRatsnest) {
  ScriptWriter writer(1, 16);
  writer.setUnit(Unit::millimetre);
  const Area square{{contour({0, 0}, {line(4, 0), line(4, 4), line(0, 4), line(0, 0)})}};
  writer.write(on(stroke(round(0.1), {0, 0}, {line(1, 0)})));
  writer.write(on(square));
  writer.write(on(square, Target::padLayer));
  writer.finish();
  // The line break inside is written out because the helper adds only the one at the end.
  const std::string polygon =
      "POLYGON 0.01 (0.005 0.005) (3.995 0.005) (3.995 3.995) (0.005 3.995)\r\n (0.005 0.005);";
  EXPECT_EQ(writer.text(),
            lines({"WIRE 0.1 ROUND (0 0) (1 0);", "CHANGE ORPHANS ON;", "CHANGE THERMALS OFF;",
                   "CHANGE ISOLATE 0;", "CHANGE POUR SOLID;", "CHANGE RANK 1;", polygon,
                   "CHANGE LAYER 16;", polygon, "RATSNEST;"}));
}

// The corner at (0 0) lies between the side x = 0 and a side at 45 degrees, so moving both in by
// 0.005 puts it at x = 0.005 and y = 0.005 + 0.005 * 1.41421 = 0.01207. At the crossing the sides
// meet at a right angle, so each tip moves 0.005 * 1.41421 = 0.00707 along x, to 1.99293 and
// 2.00707.
TEST(ExactScriptLayers, SignalLayerOutlinesThatCrossThemselvesAreSplit) {
  // Two triangles crossing at (2 2), drawn as one outline: one polygon on a
  // user layer, a polygon for each triangle on a signal layer.
  const Object crossing =
      on(Area{{contour({0, 0}, {line(4, 4), line(4, 0), line(0, 4), line(0, 0)})}});
  const std::string user = written(crossing);
  const std::string signal = written(crossing, Unit::millimetre, 1);
  // Each search starts one character after the last hit, so it moves on and ends. The settings
  // lines do not contain this word, so the number is that of the polygons.
  auto count = [](const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = text.find("POLYGON"); at != std::string::npos;
         at = text.find("POLYGON", at + 1)) {
      ++n;
    }
    return n;
  };
  EXPECT_EQ(count(user), 1u);
  EXPECT_EQ(count(signal), 2u);
  // Each triangle moved inward by half the polygon width, meeting the
  // other at the crossing; the pieces run counter-clockwise, whichever way
  // round the outline ran them.
  EXPECT_NE(
      signal.find("POLYGON 0.01 (0.005 0.01207) (1.99293 2) (0.005 3.98793) (0.005 0.01207);"),
      std::string::npos)
      << signal;
  EXPECT_NE(signal.find("POLYGON 0.01 (2.00707 2) (3.995 0.01207) (3.995 3.98793) (2.00707 2);"),
            std::string::npos)
      << signal;
}

// The neck's sides are at 0.498 and 0.502. Moved in by 0.005 they would be at 0.503 and 0.497, the
// lower above the upper, so the test looks for the corner (1 0.498) as it was drawn.
TEST(ExactScriptLayers, SignalLayerNeckKeepsItsOutlineWhereMovingItInwardWouldCrossIt) {
  // Two squares joined by a neck 0.004 wide, narrower than the polygon
  // width: moved inward by half that width its sides would cross.
  const Object neck = on(Area{{contour(
      {0, 0}, {line(1, 0), line(1, 0.498), line(2, 0.498), line(2, 0), line(3, 0), line(3, 1),
               line(2, 1), line(2, 0.502), line(1, 0.502), line(1, 1), line(0, 1), line(0, 0)})}});
  const std::string signal = written(neck, Unit::millimetre, 1);
  EXPECT_NE(signal.find("(1 0.498)"), std::string::npos) << signal;
}

// The helper does call finish, so RATSNEST is absent because of the layer and not because the
// script was left unfinished.
TEST(ExactScriptLayers, UserLayersNeedNoPolygonSettings) {
  const std::string script =
      written(on(Area{{contour({0, 0}, {line(4, 0), line(4, 4), line(0, 0)})}}));
  EXPECT_EQ(script.find("CHANGE"), std::string::npos);
  EXPECT_EQ(script.find("RATSNEST"), std::string::npos);
}

TEST(ExactScriptUnits, InchFilesAreWrittenInMilWithAPolygonWidthUnderATenthOfAMillimetre) {
  EXPECT_EQ(written(on(Disc{{25.4, 0}, 0.254}), Unit::inch),
            lines({"CIRCLE 0 (1000 0) (1005 0);"}));
  EXPECT_EQ(
      written(on(Area{{contour({0, 0}, {line(25.4, 0), line(25.4, 25.4), line(0, 0)})}}),
              Unit::inch),
      lines({"POLYGON 0.39 (0.47077 0.195) (999.805 0.195) (999.805 999.52923) (0.47077 0.195);"}));
}

TEST(ExactScriptCounts, ObjectsClearShapesAndApproximations) {
  ScriptWriter writer(kWireLayer, kPadLayer);
  writer.setUnit(Unit::millimetre);
  Object clear = on(Disc{{0, 0}, 1});
  clear.polarity = Polarity::clear;
  writer.write(clear);
  // A rectangular pen along an arc is the one object here that counts as an approximation.
  writer.write(on(stroke({Pen::Kind::rectangle, 1, 1, 0}, {10, 0}, {arc(0, 10, 90, 0, 0)})));
  writer.write(on(Disc{{0, 0}, 1}));
  // A clear shape is cut before it reaches the writer: should one come, it
  // is not drawn, least of all dark.
  EXPECT_EQ(writer.counts().objects, 2u);
  EXPECT_EQ(writer.counts().approximations, 1u);
  // A reverse search from position 0 can match only at the very start. The script must therefore
  // begin with the stroke's polygon, which shows that the clear disc written before it left no
  // text.
  EXPECT_NE(writer.text().rfind("POLYGON", 0), std::string::npos);
}

// The carriage return and the line feed each become a blank, hence the two blanks before WIRE. If
// the break were kept, WIRE would start a line of its own and be read as a command.
TEST(ExactScriptComments, CommentsAreOneLineEach) {
  ScriptWriter writer(kWireLayer, kPadLayer);
  writer.comment("TF.GenerationSoftware,KiCad\r\nWIRE");
  EXPECT_EQ(writer.text(), lines({"# TF.GenerationSoftware,KiCad  WIRE"}));
}

}  // namespace
}  // namespace plotvex::exact
