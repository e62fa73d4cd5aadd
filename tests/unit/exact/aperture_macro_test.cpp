// Aperture macros: each primitive's shapes worked out by hand, variables, exposure and bad
// statements.
#include "exact/aperture_macro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace plotvex::exact {
namespace {

// Runs macro text through the parser and the expander and compares the resulting shapes and
// warnings with values worked out by hand. The expand helper makes both calls and gathers their
// results; the tests then take the shapes out of their variant, often through a helper that
// insists on a single shape and no warning. Points and sizes are compared within a small absolute
// tolerance, because turning by an angle goes through sines, cosines and roots. Later tests cover
// variables, statements that draw nothing, and statements that are refused with a reason.
constexpr double kTolerance = 1e-7;

// Warnings of the parser and of the expander stay in separate lists, so a test can tell at which
// stage a statement was faulted.
struct Expansion {
  std::vector<MacroShape> shapes;
  std::vector<std::string> parseWarnings;
  std::vector<std::string> warnings;
};

Expansion expand(const std::string& body, std::vector<double> parameters = {}) {
  Expansion e;
  const MacroParse parse = parseMacro(body);
  e.parseWarnings = parse.warnings;
  // Without a definition there is nothing to expand: the shapes stay empty and only the parse
  // warnings say why.
  if (parse.definition) e.shapes = expandMacro(*parse.definition, parameters, e.warnings);
  return e;
}

void expectNear(Point got, Point want) {
  EXPECT_NEAR(got.x, want.x, kTolerance);
  EXPECT_NEAR(got.y, want.y, kTolerance);
}

// The one shape of a statement that has no warning.
template <typename T>
T only(const Expansion& e, Polarity polarity = Polarity::dark) {
  // The streamed message is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(e.parseWarnings.empty()) << e.parseWarnings.front();
  EXPECT_TRUE(e.warnings.empty()) << e.warnings.front();
  EXPECT_EQ(e.shapes.size(), 1u);
  // The size is tested before the first shape is touched. A function that returns a value cannot
  // use ASSERT, so a wrong count or type is recorded as a failure and a default shape goes back;
  // the caller carries on with it and may report further mismatches.
  if (e.shapes.size() != 1u || !std::holds_alternative<T>(e.shapes[0].shape)) {
    ADD_FAILURE() << "not the one shape wanted";
    return T{};
  }
  EXPECT_EQ(e.shapes[0].polarity, polarity);
  return std::get<T>(e.shapes[0].shape);
}

// Gives the start and then the end of each segment, so a closed contour of three sides yields four
// points, the last equal to the first. An arc adds just its end point.
std::vector<Point> corners(const Path& p) {
  std::vector<Point> out = {p.start};
  for (const Segment& s : p.segments) out.push_back(s.to);
  return out;
}

void expectCorners(const Path& path, const std::vector<Point>& want) {
  const std::vector<Point> got = corners(path);
  // The sizes must match before the loop indexes both lists. ASSERT leaves only this helper, and
  // the calling test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    expectNear(got[i], want[i]);
  }
  // A sweep of zero marks a straight side; an arc between the same corners would pass the point
  // comparison alone.
  for (const Segment& s : path.segments) EXPECT_EQ(s.sweepDegrees, 0);
}

// The optional last parameter turns the centre about the macro's origin, not about the disc
// itself: (2,0) by 90 degrees lands on (0,2), and (0,3) by -90 on (3,0). The diameter is
// untouched.
TEST(ApertureMacroTest, CirclesAreDiscsWithTheirCentreTurnedAboutTheOrigin) {
  struct Case {
    std::string body;
    Point centre;
    double diameter;
    Polarity polarity;
  };
  const std::vector<Case> cases = {
      {"1,1,0.5,2,0*", {2, 0}, 0.5, Polarity::dark},
      {"1,1,0.5,2,0,90*", {0, 2}, 0.5, Polarity::dark},
      {"1,1,0.5,2,0,45*", {std::sqrt(2.0), std::sqrt(2.0)}, 0.5, Polarity::dark},
      {"1,1,0.5,0,3,-90*", {3, 0}, 0.5, Polarity::dark},
      {"1,0,0.25,1,1*", {1, 1}, 0.25, Polarity::clear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // The wanted polarity is passed along because the last row has exposure 0 and must come out
    // clear, while the helper expects dark by default.
    const Disc d = only<Disc>(expand(c.body), c.polarity);
    expectNear(d.centre, c.centre);
    EXPECT_NEAR(d.diameter, c.diameter, kTolerance);
  }
}

TEST(ApertureMacroTest, LinesAreBoxesTurnedAboutTheOrigin) {
  struct Case {
    std::string body;
    // For a vector line the width is the length along the line and the height its thickness. The
    // rotation is the line's own direction plus the statement's: (0,0) to (1,1) lies at 45
    // degrees, and a turn of 30 makes 75.
    Box want;
  };
  const double root2 = std::sqrt(2.0);
  const std::vector<Case> cases = {
      // Vector lines: square ends at the end points, so the length is the distance.
      {"20,1,0.2,0,0,1,0,0*", {{0.5, 0}, 1, 0.2, 0}},
      {"20,1,0.2,0,0,1,0,90*", {{0, 0.5}, 1, 0.2, 90}},
      {"20,1,0.2,0,0,0,1,0*", {{0, 0.5}, 1, 0.2, 90}},
      {"2,1,0.1,0,0,1,1,0*", {{0.5, 0.5}, root2, 0.1, 45}},
      {"2,1,0.1,0,0,1,1,30*",
       {{0.5 * std::cos(75 * M_PI / 180) * root2, 0.5 * std::sin(75 * M_PI / 180) * root2},
        root2,
        0.1,
        75}},
      {"20,1,0.2,1,0,0,0,0*", {{0.5, 0}, 1, 0.2, 180}},  // drawn backwards
      {"20,1,0.2,0,0,1,0*", {{0.5, 0}, 1, 0.2, 0}},      // old files leave out the rotation
      // Centre lines: the box round its centre.
      {"21,1,2,1,0,0,30*", {{0, 0}, 2, 1, 30}},
      {"21,1,2,1,1,0,90*", {{0, 1}, 2, 1, 90}},
      {"21,1,2,1,1,0*", {{1, 0}, 2, 1, 0}},
      // Lower-left lines: the box by its lower left corner, then turned.
      {"22,1,2,1,0,0,0*", {{1, 0.5}, 2, 1, 0}},
      {"22,1,2,1,0,0,90*", {{-0.5, 1}, 2, 1, 90}},
      {"22,1,2,1,-1,-0.5,180*", {{0, 0}, 2, 1, 180}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const Box b = only<Box>(expand(c.body));
    // The centre is found before the turn and then carried round the origin. A lower-left box of 2
    // by 1 at (0,0) has its centre at (1,0.5), which a turn of 90 takes to (-0.5,1).
    expectNear(b.centre, c.want.centre);
    EXPECT_NEAR(b.width, c.want.width, kTolerance);
    EXPECT_NEAR(b.height, c.want.height, kTolerance);
    // Compared as a plain number: a line drawn backwards must give 180, not 0, although the box
    // covers the same area.
    EXPECT_NEAR(b.rotationDegrees, c.want.rotationDegrees, kTolerance);
  }
}

TEST(ApertureMacroTest, OutlinesArePolygonsAreAreasWithOneContour) {
  struct Case {
    std::string body;
    // An outline's count leaves out the closing point, so a count of 3 is followed by four points.
    // For the polygon of diameter 2 round (1,0), the corners (2,0), (1,1), (0,0), (1,-1) turned by
    // 90 become (0,2), (-1,1), (0,0), (1,1).
    std::vector<Point> corners;  // the contour, ending at its start
  };
  const std::vector<Case> cases = {
      {"4,1,3,0,0,1,0,1,1,0,0,0*", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}},
      {"4,1,3,0,0,1,0,1,1,0,0,90*", {{0, 0}, {0, 1}, {-1, 1}, {0, 0}}},
      {"4,1,3,0,0,1,0,1,1,0,0*", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}},
      {"4,1,4,-1,-1,1,-1,1,1,-1,1,-1,-1,0*", {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}}},
      // Polygons: the first corner on the x axis from the centre, then the whole turned.
      {"5,1,4,0,0,2,0*", {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}}},
      {"5,1,4,1,0,2,90*", {{0, 2}, {-1, 1}, {0, 0}, {1, 1}, {0, 2}}},
      {"5,1,3,0,0,2,0*", {{1, 0}, {-0.5, std::sqrt(3.0) / 2}, {-0.5, -std::sqrt(3.0) / 2}, {1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const Area a = only<Area>(expand(c.body));
    ASSERT_EQ(a.contours.size(), 1u);
    expectCorners(a.contours[0], c.corners);
  }
}

TEST(ApertureMacroTest, ExposureOffIsClearForEveryPrimitiveThatHasOne) {
  for (const std::string body : {"1,0,1,0,0*", "20,0,1,0,0,1,0,0*", "21,0,1,1,0,0,0*",
                                 "22,0,1,1,0,0,0*", "4,0,3,0,0,1,0,1,1,0,0,0*", "5,0,6,0,0,1,0*"}) {
    SCOPED_TRACE(body);
    // The six primitives give different shape types, so only the count and the polarity are looked
    // at here.
    const Expansion e = expand(body);
    ASSERT_EQ(e.shapes.size(), 1u);
    EXPECT_EQ(e.shapes[0].polarity, Polarity::clear);
    EXPECT_TRUE(e.warnings.empty());
  }
  // The exposure is an expression like the rest.
  EXPECT_EQ(expand("1,$1,1,0,0*", {0}).shapes.at(0).polarity, Polarity::clear);
  EXPECT_EQ(expand("1,$1,1,0,0*", {1}).shapes.at(0).polarity, Polarity::dark);
  // Any other value is no exposure the format knows: drawn as on, with a word.
  const Expansion two = expand("1,2,1,0,0*");
  // The single-shape helper would fail on the warning, so the shape and its warning are checked
  // one after the other.
  ASSERT_EQ(two.shapes.size(), 1u);
  EXPECT_EQ(two.shapes[0].polarity, Polarity::dark);
  ASSERT_EQ(two.warnings.size(), 1u);
  EXPECT_EQ(two.warnings[0],
            "macro statement \"1,2,1,0,0\": exposure 2 is neither 0 nor 1; drawn as on");
}

TEST(ApertureMacroTest, MoireIsRingsInwardsAndACrossHair) {
  // Rings of 0.1 with gaps of 0.1 from a diameter of 1: 1 to 0.8, 0.6 to 0.4, and
  // the third closes to a disc of 0.2.
  const Expansion e = expand("6,0,0,1,0.1,0.1,3,0.02,1.2,0*");
  EXPECT_TRUE(e.warnings.empty());
  // Three rings and the two bars of the cross hair, in that order. Each ring starts 0.4 further in
  // than the last, twice the ring's thickness plus the gap: diameters 1, 0.6 and 0.2.
  ASSERT_EQ(e.shapes.size(), 5u);
  const Ring first = std::get<Ring>(e.shapes[0].shape);
  EXPECT_NEAR(first.outerDiameter, 1, kTolerance);
  EXPECT_NEAR(first.innerDiameter, 0.8, kTolerance);
  const Ring second = std::get<Ring>(e.shapes[1].shape);
  EXPECT_NEAR(second.outerDiameter, 0.6, kTolerance);
  EXPECT_NEAR(second.innerDiameter, 0.4, kTolerance);
  // The third ring's inner diameter would be 0.2 - 2 * 0.1 = 0, so a disc is wanted rather than a
  // ring with no hole. std::get throws on any other type, which checks the type as well.
  EXPECT_NEAR(std::get<Disc>(e.shapes[2].shape).diameter, 0.2, kTolerance);
  const Box across = std::get<Box>(e.shapes[3].shape);
  EXPECT_NEAR(across.width, 1.2, kTolerance);
  EXPECT_NEAR(across.height, 0.02, kTolerance);
  // The upright bar is expected with its sides swapped, the thickness as its width.
  const Box up = std::get<Box>(e.shapes[4].shape);
  EXPECT_NEAR(up.width, 0.02, kTolerance);
  EXPECT_NEAR(up.height, 1.2, kTolerance);
  for (const MacroShape& s : e.shapes) EXPECT_EQ(s.polarity, Polarity::dark);

  // At most 2 rings; turned about the origin, the centre (1,0) goes to (0,1).
  const Expansion turned = expand("6,1,0,1,0.1,0.1,2,0.02,1.2,90*");
  // Two rings and two bars: the third ring would still fit, but the statement's own maximum of 2
  // stops it.
  ASSERT_EQ(turned.shapes.size(), 4u);
  expectNear(std::get<Ring>(turned.shapes[0].shape).centre, {0, 1});
  expectNear(std::get<Ring>(turned.shapes[1].shape).centre, {0, 1});
  EXPECT_NEAR(std::get<Box>(turned.shapes[2].shape).rotationDegrees, 90, kTolerance);
  expectNear(std::get<Box>(turned.shapes[3].shape).centre, {0, 1});
}

TEST(ApertureMacroTest, MoireOfMoreRingsThanCanBeDrawnStopsAtTheLimit) {
  // 5000 rings of 0.0001 would fit in a diameter of 1.
  const Expansion many = expand("6,0,0,1,0.0001,0,1000000,0,0,0*");
  // Each ring takes 0.0002 off the diameter, hence the 5000. The cross hair has no size and adds
  // no bars, so the count is that of the rings alone.
  EXPECT_EQ(many.shapes.size(), 1000u);
  ASSERT_EQ(many.warnings.size(), 1u);
  EXPECT_EQ(many.warnings[0],
            "macro statement \"6,0,0,1,0.0001,0,1000000,0,0,0\": moire of 1000000 rings; drawn "
            "with 1000");
  // Asking for a million rings where three fit is no fault.
  const Expansion few = expand("6,0,0,1,0.1,0.1,1000000,0,0,0*");
  // The rings of diameter 1, 0.6 and 0.2 use up the space, so the limit is never met and no
  // warning is due.
  EXPECT_EQ(few.shapes.size(), 3u);
  EXPECT_TRUE(few.warnings.empty());
}

// The first sector of "7,0,0,1,0.6,0.2,0": outer radius 0.5, inner 0.3, half gap 0.1.
TEST(ApertureMacroTest, ThermalIsFourSectorsWithArcsOnBothCircles) {
  const Expansion e = expand("7,0,0,1,0.6,0.2,0*");
  EXPECT_TRUE(e.warnings.empty());
  ASSERT_EQ(e.shapes.size(), 4u);
  // Where the gap's edge, 0.1 from the axis, cuts the two circles: sqrt(0.5² - 0.1²) is about
  // 0.490 and sqrt(0.3² - 0.1²) about 0.283.
  const double far = std::sqrt(0.25 - 0.01);
  const double near = std::sqrt(0.09 - 0.01);
  // Each end of an arc stays asin(half gap / radius) away from its axis. On the outer circle that
  // is 11.54 degrees at both ends, so 90 - 23.07 leaves 66.93.
  const double outerSweep = 90 - 2 * std::asin(0.1 / 0.5) * 180 / M_PI;  // 66.93
  const double innerSweep = 90 - 2 * std::asin(0.1 / 0.3) * 180 / M_PI;  // 51.06
  const Path& p = std::get<Area>(e.shapes[0].shape).contours.at(0);
  expectNear(p.start, {far, 0.1});
  // The contour runs along the outer arc, straight in, back along the inner arc and straight out
  // to its start.
  ASSERT_EQ(p.segments.size(), 4u);
  expectNear(p.segments[0].to, {0.1, far});
  EXPECT_NEAR(p.segments[0].sweepDegrees, outerSweep, kTolerance);
  expectNear(p.segments[0].centre, {0, 0});
  expectNear(p.segments[1].to, {0.1, near});
  EXPECT_EQ(p.segments[1].sweepDegrees, 0);
  expectNear(p.segments[2].to, {near, 0.1});
  // The inner arc is travelled the other way round, so its sweep is negative.
  EXPECT_NEAR(p.segments[2].sweepDegrees, -innerSweep, kTolerance);
  expectNear(p.segments[3].to, p.start);
  // The second sector is the first turned by a quarter.
  const Path& q = std::get<Area>(e.shapes[1].shape).contours.at(0);
  // A quarter turn takes (x, y) to (-y, x), so the start (far, 0.1) becomes (-0.1, far).
  expectNear(q.start, {-0.1, far});
  EXPECT_NEAR(q.segments[0].sweepDegrees, outerSweep, kTolerance);
  for (const MacroShape& s : e.shapes) EXPECT_EQ(s.polarity, Polarity::dark);
}

TEST(ApertureMacroTest, ThermalPlacementSmallHoleAndNoGap) {
  // Centre (1,0) turned by 90 about the origin: the arcs are about (0,1).
  const Expansion turned = expand("7,1,0,1,0.6,0.2,90*");
  ASSERT_EQ(turned.shapes.size(), 4u);
  for (const MacroShape& s : turned.shapes) {
    const Path& p = std::get<Area>(s.shape).contours.at(0);
    // An arc's centre has to turn with its end points, or the sector would no longer lie on its
    // circles.
    expectNear(p.segments[0].centre, {0, 1});
  }
  // Turned by 45, the first sector starts at (far, 0.1) turned by 45.
  const Expansion diagonal = expand("7,0,0,1,0.6,0.2,45*");
  const double far = std::sqrt(0.24);
  // With far about 0.490 the start comes to roughly (0.276, 0.417).
  expectNear(std::get<Area>(diagonal.shapes.at(0).shape).contours.at(0).start,
             {(far - 0.1) / std::sqrt(2.0), (far + 0.1) / std::sqrt(2.0)});
  // An inner radius of 0.1 does not reach past the gap's corner (0.1,0.1): a
  // sector of three sides.
  const Expansion small = expand("7,0,0,1,0.2,0.2,0*");
  ASSERT_EQ(small.shapes.size(), 4u);
  const Path& p = std::get<Area>(small.shapes[0].shape).contours.at(0);
  // The gap's corner lies sqrt(0.02), about 0.141, from the centre, beyond the inner radius of
  // 0.1. No inner arc is left, and the two straight sides meet in that corner.
  ASSERT_EQ(p.segments.size(), 3u);
  expectNear(p.segments[1].to, {0.1, 0.1});
  // No gap: a ring.
  const Ring ring = only<Ring>(expand("7,0,0,1,0.6,0,0*"));
  EXPECT_NEAR(ring.innerDiameter, 0.6, kTolerance);
}

TEST(ApertureMacroTest, VariablesComeFromTheParametersAndEarlierDefinitions) {
  struct Case {
    std::string body;
    std::vector<double> parameters;
    double diameter;
  };
  // An "x" multiplies and a "*" ends a statement. With parameters 1 and 2, $4 is 1 x 2 + 2 / 2 =
  // 3, and the diameter $4 - 0.1 is 2.9. A variable that was never set counts as 0, so $2+1 gives
  // 1.
  const std::vector<Case> cases = {
      {"1,1,$1,0,0*", {0.5}, 0.5},
      {"$3=$1x2*1,1,$3,0,0*", {0.25}, 0.5},
      {"$2=1*$2=$2+1*1,1,$2,0,0*", {}, 2},
      {"$1=$1+$2*1,1,$1,0,0*", {0.25, 0.5}, 0.75},
      {"$4=$1x2+$2/2*1,1,$4-0.1,0,0*", {1, 2}, 2.9},
      {"1,1,$2+1,0,0*", {0.5}, 1},  // $2 never set
      // Blanks and line breaks anywhere.
      {"\r\n$3 = $1 x 2 *\r\n1, 1, $3 ,\n0 , 0*\n", {0.25}, 0.5},
      // Comments, with commas and digits in them.
      {"0 Pad, 1 by 2 mm*1,1,0.5,0,0*0*", {}, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_NEAR(only<Disc>(expand(c.body, c.parameters)).diameter, c.diameter, kTolerance);
  }
  // A definition counts only for the statements after it.
  const Expansion late = expand("1,1,$3,0,0*$3=1*1,1,$3,0,0*");
  // The first circle reads $3 before it is set, gets diameter 0 and is left out without a warning;
  // only the second is drawn.
  ASSERT_EQ(late.shapes.size(), 1u);
  EXPECT_EQ(std::get<Disc>(late.shapes[0].shape).diameter, 1);
  // One definition serves every expansion with its own parameters.
  const MacroParse parse = parseMacro("1,1,$1,0,0*");
  std::vector<std::string> warnings;
  EXPECT_EQ(
      std::get<Disc>(expandMacro(*parse.definition, std::vector<double>{2}, warnings).at(0).shape)
          .diameter,
      2);
  // The same parsed definition must give 3 after it gave 2, so nothing of one expansion's
  // variables may stay behind in it.
  EXPECT_EQ(
      std::get<Disc>(expandMacro(*parse.definition, std::vector<double>{3}, warnings).at(0).shape)
          .diameter,
      3);
}

// A size of zero draws nothing and brings no warning, nor does an empty statement; a negative size
// does bring one, as the next test shows. The second body is a line whose two ends coincide, so
// its length is zero.
TEST(ApertureMacroTest, ShapesOfNoAreaAreLeftOutQuietly) {
  for (const std::string body :
       {"1,1,0,0,0*", "20,1,0.2,1,1,1,1,0*", "20,1,0,0,0,1,0,0*", "21,1,0,1,0,0,0*",
        "22,1,1,0,0,0,0*", "5,1,6,0,0,0,0*", "6,0,0,0,0,0,0,0,0,0*", "", "*", "**"}) {
    SCOPED_TRACE(body);
    const Expansion e = expand(body);
    EXPECT_TRUE(e.shapes.empty());
    EXPECT_TRUE(e.parseWarnings.empty());
    EXPECT_TRUE(e.warnings.empty());
  }
}

TEST(ApertureMacroTest, BadStatementsAreSkippedWithTheirReason) {
  struct Case {
    std::string body;
    std::vector<double> parameters;
    std::string warning;
    // More than 0 where a sound statement follows the bad one, or where the fault is mended
    // instead of dropping the shape.
    std::size_t shapes;  // what is still drawn
  };
  // Infinity and NaN come in as parameters. The row with 1.7e308 starts from a finite value
  // instead: turned by 45, the centre's y would be about 2.4e308, beyond the largest double.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The quoted statement has its blanks removed, so "$2 2" is shown as "$22". An outline of 3
  // vertices takes 10 parameters: exposure, count and four points of two numbers; the optional
  // rotation makes 11. A thermal gap of 0.8 puts its corner at (0.4,0.4), about 0.566 out and past
  // the outer radius of 0.5, so no sector remains.
  const std::vector<Case> cases = {
      {"9,1,2*1,1,1,0,0*", {}, "macro statement \"9,1,2\": unknown primitive 9; skipped", 1},
      {"3*", {}, "macro statement \"3\": unknown primitive 3; skipped", 0},
      {"X,1*", {}, "macro statement \"X,1\": not a primitive code; skipped", 0},
      {"1,1,,0,0*", {}, "macro statement \"1,1,,0,0\": parameter 2: empty expression; skipped", 0},
      {"1,1,0.5,0,0,*",
       {},
       "macro statement \"1,1,0.5,0,0,\": parameter 5: empty expression; skipped",
       0},
      {"$=2*", {}, "macro statement \"$=2\": bad variable number; skipped", 0},
      {"$2 2*", {}, "macro statement \"$22\": a variable without \"=\"; skipped", 0},
      {"1,1,0.5*",
       {},
       "macro statement \"1,1,0.5\": circle takes 4 or 5 parameters, has 2; left out",
       0},
      {"1,1,0.5,0,0,0,0*",
       {},
       "macro statement \"1,1,0.5,0,0,0,0\": circle takes 4 or 5 parameters, has 6; left out",
       0},
      {"1*", {}, "macro statement \"1\": circle takes 4 or 5 parameters, has 0; left out", 0},
      {"7,0,0,1,0.5*",
       {},
       "macro statement \"7,0,0,1,0.5\": thermal takes 5 or 6 parameters, has 4; left out",
       0},
      {"4,1*",
       {},
       "macro statement \"4,1\": outline takes at least 2 parameters, has 1; left out",
       0},
      {"4,1,3,0,0,1,0,1,1*",
       {},
       "macro statement \"4,1,3,0,0,1,0,1,1\": outline of 3 vertices takes 10 or 11 parameters, "
       "has 8; left out",
       0},
      {"4,1,1e9,0,0*",
       {},
       "macro statement \"4,1,1e9,0,0\": parameter 2: unexpected \"e\"; skipped",
       0},
      {"4,1,1000000000,0,0*",
       {},
       "macro statement \"4,1,1000000000,0,0\": outline of 1000000000 vertices; left out",
       0},
      {"4,1,2.5,0,0,1,0,0,0,0*",
       {},
       "macro statement \"4,1,2.5,0,0,1,0,0,0,0\": outline of 2.5 vertices; left out",
       0},
      {"4,1,3,0,0,1,0,1,1,0,0.5,0*",
       {},
       "macro statement \"4,1,3,0,0,1,0,1,1,0,0.5,0\": outline does not end where it starts; "
       "closed",
       1},
      {"5,1,2,0,0,1,0*",
       {},
       "macro statement \"5,1,2,0,0,1,0\": polygon of 2 vertices; left out",
       0},
      {"1,1,-0.5,0,0*",
       {},
       "macro statement \"1,1,-0.5,0,0\": diameter -0.5 is negative; left out",
       0},
      {"21,1,1,-1,0,0,0*",
       {},
       "macro statement \"21,1,1,-1,0,0,0\": height -1 is negative; left out",
       0},
      {"7,0,0,0.5,0.6,0.1,0*",
       {},
       "macro statement \"7,0,0,0.5,0.6,0.1,0\": thermal outer diameter 0.5 is not larger than its "
       "inner diameter 0.6; left out",
       0},
      {"7,0,0,1,0.2,0.8,0*",
       {},
       "macro statement \"7,0,0,1,0.2,0.8,0\": thermal gap 0.8 leaves nothing of the ring; left "
       "out",
       0},
      {"6,0,0,1,0.1,0.1,2.5,0,0,0*",
       {},
       "macro statement \"6,0,0,1,0.1,0.1,2.5,0,0,0\": moire of 2.5 rings; left out",
       0},
      {"1,1,1/0,0,0*1,1,1,0,0*",
       {},
       "macro statement \"1,1,1/0,0,0\": division by zero; left out",
       1},
      {"1,1,$1,0,0*", {inf}, "macro statement \"1,1,$1,0,0\": value out of range; left out", 0},
      {"1,1,1,$1,0*", {nan}, "macro statement \"1,1,1,$1,0\": value out of range; left out", 0},
      {"1,1,1,$1,$1,45*",
       {1.7e308},
       "macro statement \"1,1,1,$1,$1,45\": circle lies out of range; left out",
       0},
      // A definition that fails keeps the variable's value.
      {"$1=1/0*1,1,$1,0,0*",
       {0.5},
       "macro statement \"$1=1/0\": division by zero; the variable keeps its value",
       1},
      {"1,1," + std::string(5000, '(') + "*",
       {},
       "macro statement \"1,1,((((((((((((((((((((((((((((((((((((...\": parameter 2: parentheses "
       "nested too deep; skipped",
       0},
  };
  for (const Case& c : cases) {
    // Shortened because one body holds 5000 parentheses.
    SCOPED_TRACE(c.body.substr(0, 60));
    const Expansion e = expand(c.body, c.parameters);
    std::vector<std::string> all = e.parseWarnings;
    // Both lists are joined, so a row need not say which stage reports the fault, only that there
    // is exactly one warning.
    all.insert(all.end(), e.warnings.begin(), e.warnings.end());
    // Stops the row's check before all[0] is read from an empty list; the message guards against
    // the same case.
    ASSERT_EQ(all.size(), 1u) << (all.empty() ? "" : all[0]);
    EXPECT_EQ(all[0], c.warning);
    EXPECT_EQ(e.shapes.size(), c.shapes);
  }
}

TEST(ApertureMacroTest, AnOpenOutlineIsClosedAtItsStart) {
  const Expansion e = expand("4,1,3,0,0,1,0,1,1,0,0.5,0*");
  ASSERT_EQ(e.shapes.size(), 1u);
  const Path& p = std::get<Area>(e.shapes[0].shape).contours.at(0);
  // Five corners from the four points given: the last point (0,0.5) is kept and a closing side
  // back to (0,0) is added, rather than the point being moved onto the start.
  expectCorners(p, {{0, 0}, {1, 0}, {1, 1}, {0, 0.5}, {0, 0}});
}

}  // namespace
}  // namespace plotvex::exact
