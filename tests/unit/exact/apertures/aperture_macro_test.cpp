// Aperture macros: each primitive's shapes worked out by hand, variables, exposure, comments.
#include "exact/apertures/aperture_macro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "macro_expansion.h"

namespace plotvex::exact {
namespace {

constexpr double kTolerance = 1e-7;

void expectNear(Point got, Point want) {
  EXPECT_NEAR(got.x, want.x, kTolerance);
  EXPECT_NEAR(got.y, want.y, kTolerance);
}

// The one shape of a statement that has no warning.
template <typename T>
T only(const Expansion& e, Polarity polarity = Polarity::dark) {
  EXPECT_TRUE(e.parseWarnings.empty()) << e.parseWarnings.front();
  EXPECT_TRUE(e.warnings.empty()) << e.warnings.front();
  EXPECT_EQ(e.shapes.size(), 1u);
  if (e.shapes.size() != 1u || !std::holds_alternative<T>(e.shapes[0].shape)) {
    ADD_FAILURE() << "not the one shape wanted";
    return T{};
  }
  EXPECT_EQ(e.shapes[0].polarity, polarity);
  return std::get<T>(e.shapes[0].shape);
}

std::vector<Point> corners(const Path& p) {
  std::vector<Point> out = {p.start};
  for (const Segment& s : p.segments) out.push_back(s.to);
  return out;
}

void expectCorners(const Path& path, const std::vector<Point>& want) {
  const std::vector<Point> got = corners(path);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    expectNear(got[i], want[i]);
  }
  for (const Segment& s : path.segments) EXPECT_EQ(s.sweepDegrees, 0);
}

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
    const Disc d = only<Disc>(expand(c.body), c.polarity);
    expectNear(d.centre, c.centre);
    EXPECT_NEAR(d.diameter, c.diameter, kTolerance);
  }
}

TEST(ApertureMacroTest, LinesAreBoxesTurnedAboutTheOrigin) {
  struct Case {
    std::string body;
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
    expectNear(b.centre, c.want.centre);
    EXPECT_NEAR(b.width, c.want.width, kTolerance);
    EXPECT_NEAR(b.height, c.want.height, kTolerance);
    EXPECT_NEAR(b.rotationDegrees, c.want.rotationDegrees, kTolerance);
  }
}

TEST(ApertureMacroTest, OutlinesArePolygonsAreAreasWithOneContour) {
  struct Case {
    std::string body;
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
  ASSERT_EQ(e.shapes.size(), 5u);
  const Ring first = std::get<Ring>(e.shapes[0].shape);
  EXPECT_NEAR(first.outerDiameter, 1, kTolerance);
  EXPECT_NEAR(first.innerDiameter, 0.8, kTolerance);
  const Ring second = std::get<Ring>(e.shapes[1].shape);
  EXPECT_NEAR(second.outerDiameter, 0.6, kTolerance);
  EXPECT_NEAR(second.innerDiameter, 0.4, kTolerance);
  EXPECT_NEAR(std::get<Disc>(e.shapes[2].shape).diameter, 0.2, kTolerance);
  const Box across = std::get<Box>(e.shapes[3].shape);
  EXPECT_NEAR(across.width, 1.2, kTolerance);
  EXPECT_NEAR(across.height, 0.02, kTolerance);
  const Box up = std::get<Box>(e.shapes[4].shape);
  EXPECT_NEAR(up.width, 0.02, kTolerance);
  EXPECT_NEAR(up.height, 1.2, kTolerance);
  for (const MacroShape& s : e.shapes) EXPECT_EQ(s.polarity, Polarity::dark);

  // At most 2 rings; turned about the origin, the centre (1,0) goes to (0,1).
  const Expansion turned = expand("6,1,0,1,0.1,0.1,2,0.02,1.2,90*");
  ASSERT_EQ(turned.shapes.size(), 4u);
  expectNear(std::get<Ring>(turned.shapes[0].shape).centre, {0, 1});
  expectNear(std::get<Ring>(turned.shapes[1].shape).centre, {0, 1});
  EXPECT_NEAR(std::get<Box>(turned.shapes[2].shape).rotationDegrees, 90, kTolerance);
  expectNear(std::get<Box>(turned.shapes[3].shape).centre, {0, 1});
}

TEST(ApertureMacroTest, ThermalIsFourSectorsWithArcsOnBothCircles) {
  const Expansion e = expand("7,0,0,1,0.6,0.2,0*");
  EXPECT_TRUE(e.warnings.empty());
  ASSERT_EQ(e.shapes.size(), 4u);
  const double far = std::sqrt(0.25 - 0.01);
  const double near = std::sqrt(0.09 - 0.01);
  const double outerSweep = 90 - 2 * std::asin(0.1 / 0.5) * 180 / M_PI;  // 66.93
  const double innerSweep = 90 - 2 * std::asin(0.1 / 0.3) * 180 / M_PI;  // 51.06
  const Path& p = std::get<Area>(e.shapes[0].shape).contours.at(0);
  expectNear(p.start, {far, 0.1});
  ASSERT_EQ(p.segments.size(), 4u);
  expectNear(p.segments[0].to, {0.1, far});
  EXPECT_NEAR(p.segments[0].sweepDegrees, outerSweep, kTolerance);
  expectNear(p.segments[0].centre, {0, 0});
  expectNear(p.segments[1].to, {0.1, near});
  EXPECT_EQ(p.segments[1].sweepDegrees, 0);
  expectNear(p.segments[2].to, {near, 0.1});
  EXPECT_NEAR(p.segments[2].sweepDegrees, -innerSweep, kTolerance);
  expectNear(p.segments[3].to, p.start);
  // The second sector is the first turned by a quarter.
  const Path& q = std::get<Area>(e.shapes[1].shape).contours.at(0);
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
    expectNear(p.segments[0].centre, {0, 1});
  }
  // Turned by 45, the first sector starts at (far, 0.1) turned by 45.
  const Expansion diagonal = expand("7,0,0,1,0.6,0.2,45*");
  const double far = std::sqrt(0.24);
  expectNear(std::get<Area>(diagonal.shapes.at(0).shape).contours.at(0).start,
             {(far - 0.1) / std::sqrt(2.0), (far + 0.1) / std::sqrt(2.0)});
  // An inner radius of 0.1 does not reach past the gap's corner (0.1,0.1): a
  // sector of three sides.
  const Expansion small = expand("7,0,0,1,0.2,0.2,0*");
  ASSERT_EQ(small.shapes.size(), 4u);
  const Path& p = std::get<Area>(small.shapes[0].shape).contours.at(0);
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
  ASSERT_EQ(late.shapes.size(), 1u);
  EXPECT_EQ(std::get<Disc>(late.shapes[0].shape).diameter, 1);
  // One definition serves every expansion with its own parameters.
  const MacroParse parse = parseMacro("1,1,$1,0,0*");
  std::vector<std::string> warnings;
  EXPECT_EQ(
      std::get<Disc>(expandMacro(*parse.definition, std::vector<double>{2}, warnings).at(0).shape)
          .diameter,
      2);
  EXPECT_EQ(
      std::get<Disc>(expandMacro(*parse.definition, std::vector<double>{3}, warnings).at(0).shape)
          .diameter,
      3);
}

}  // namespace
}  // namespace plotvex::exact
