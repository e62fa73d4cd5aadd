// The standard apertures as shapes: circles, rectangles, obrounds, polygons and their holes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "exact/apertures/aperture_macro.h"

namespace plotvex::exact {
namespace {

// Tables of parameter lists pin down the shapes, polarities and warning texts that
// standardApertureShapes gives. Each call goes through shapesOf, which gathers the return value
// and both output arguments into one Result. The dark shape comes first and a hole follows as a
// clear one, except that a round hole in a circle gives a single Ring. Bad lists are refused
// without shapes, while a hole that does not fit only costs the hole. Sizes are compared exactly;
// this tolerance serves the polygon corners, whose coordinates are rounded sines and cosines.
constexpr double kTolerance = 1e-9;

// The warning does not follow from ok: a refused list has ok false and a warning, and a dropped
// hole has ok true and a warning. Tests therefore check the two separately.
struct Result {
  bool ok = false;
  std::vector<MacroShape> shapes;
  std::string warning;
};

// Each call starts from a fresh Result, so the shapes and the warning can only come from this one
// call.
Result shapesOf(char shape, std::vector<double> parameters) {
  Result r;
  r.ok = standardApertureShapes(shape, parameters, r.shapes, r.warning);
  return r;
}

TEST(StandardAperturesTest, CirclesAreDiscsOrRingsWithoutCutting) {
  const Result disc = shapesOf('C', {0.5});
  ASSERT_TRUE(disc.ok);
  // The size is asserted before shapes[0] is read, which would be undefined on an empty vector.
  // Where at(0) is used instead, an empty list throws and fails the test.
  ASSERT_EQ(disc.shapes.size(), 1u);
  EXPECT_EQ(std::get<Disc>(disc.shapes[0].shape).diameter, 0.5);
  EXPECT_EQ(disc.shapes[0].polarity, Polarity::dark);

  const Result ring = shapesOf('C', {0.5, 0.2});
  ASSERT_TRUE(ring.ok);
  ASSERT_EQ(ring.shapes.size(), 1u);
  // std::get throws if the shape is of another type, so this line also checks that a single Ring
  // was made and not a disc with a clear disc over it.
  const Ring r = std::get<Ring>(ring.shapes[0].shape);
  EXPECT_EQ(r.outerDiameter, 0.5);
  EXPECT_EQ(r.innerDiameter, 0.2);
  EXPECT_TRUE(ring.warning.empty());

  // A zero-size circle is valid: the thinnest line when it draws.
  const Result zero = shapesOf('C', {0});
  ASSERT_TRUE(zero.ok);
  EXPECT_EQ(std::get<Disc>(zero.shapes.at(0).shape).diameter, 0);
  // "C,0.5X0": a hole of size 0 is no hole.
  const Result noHole = shapesOf('C', {0.5, 0});
  ASSERT_EQ(noHole.shapes.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<Disc>(noHole.shapes[0].shape));
}

TEST(StandardAperturesTest, HolesInOtherShapesAreClearShapesAfterTheDarkOne) {
  // For a round hole holeWidth is its diameter, and holeHeight is not read.
  struct Case {
    char shape;
    std::vector<double> parameters;
    bool roundHole;
    double holeWidth;
    double holeHeight;
  };
  // The hole's numbers come last: one makes a round hole, two a rectangular one. For P they follow
  // the corner count and the rotation, so {1, 6, 15, 0.4} is a hexagon of diameter 1 turned by 15
  // degrees with a round hole of 0.4. A circle with a round hole is missing here because it gives
  // one shape, not two.
  const std::vector<Case> cases = {
      {'R', {1, 0.5, 0.3}, true, 0.3, 0},    {'R', {1, 0.5, 0.3, 0.2}, false, 0.3, 0.2},
      {'O', {1, 0.5, 0.3}, true, 0.3, 0},    {'O', {1, 0.5, 0.4, 0.2}, false, 0.4, 0.2},
      {'P', {1, 6, 15, 0.4}, true, 0.4, 0},  {'P', {1, 6, 15, 0.4, 0.3}, false, 0.4, 0.3},
      {'C', {1, 0.4, 0.3}, false, 0.4, 0.3},  // the old rectangular hole in a circle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.shape) + " with " + std::to_string(c.parameters.size()));
    const Result r = shapesOf(c.shape, c.parameters);
    ASSERT_TRUE(r.ok) << r.warning;
    EXPECT_TRUE(r.warning.empty());
    // Order matters as well as number: a clear shape removes only what was drawn before it, so the
    // hole has to come second.
    ASSERT_EQ(r.shapes.size(), 2u);
    EXPECT_EQ(r.shapes[0].polarity, Polarity::dark);
    EXPECT_EQ(r.shapes[1].polarity, Polarity::clear);
    if (c.roundHole) {
      const Disc hole = std::get<Disc>(r.shapes[1].shape);
      EXPECT_EQ(hole.diameter, c.holeWidth);
      EXPECT_EQ(hole.centre.x, 0);
      EXPECT_EQ(hole.centre.y, 0);
    } else {
      // Not turned with a polygon's corners: the hole is square to the axes.
      const Box hole = std::get<Box>(r.shapes[1].shape);
      EXPECT_EQ(hole.width, c.holeWidth);
      EXPECT_EQ(hole.height, c.holeHeight);
      EXPECT_EQ(hole.rotationDegrees, 0);
    }
  }
}

TEST(StandardAperturesTest, RectanglesAndObroundsKeepTheirSizesUnturned) {
  const Result box = shapesOf('R', {1, 0.5});
  ASSERT_TRUE(box.ok);
  const Box b = std::get<Box>(box.shapes.at(0).shape);
  EXPECT_EQ(b.width, 1);
  EXPECT_EQ(b.height, 0.5);
  EXPECT_EQ(b.rotationDegrees, 0);
  // Taller than wide on purpose: the sizes must stay in the order given, not be swapped and made
  // up for by a rotation.
  const Result obround = shapesOf('O', {0.5, 1});
  ASSERT_TRUE(obround.ok);
  const Obround o = std::get<Obround>(obround.shapes.at(0).shape);
  EXPECT_EQ(o.width, 0.5);
  EXPECT_EQ(o.height, 1);
}

TEST(StandardAperturesTest, PolygonCornersStartAtTheirRotation) {
  // The corners are listed in drawing order, and the first one is where the path starts.
  struct Case {
    std::vector<double> parameters;
    std::vector<Point> corners;
  };
  const double half3 = std::sqrt(3.0) / 2;
  // Diameter 2 puts the corners on a circle of radius 1, so each is the cosine and sine of its
  // angle: three corners from 0 degrees lie at 0, 120 and 240, the second at (-0.5, 0.866). The
  // square turned by 90 or -90 degrees covers the same area as the unturned one, so only the
  // starting corner tells these rows apart. All rows run counter-clockwise, the negative rotation
  // too.
  const std::vector<Case> cases = {
      {{2, 4}, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}},
      {{2, 4, 90}, {{0, 1}, {-1, 0}, {0, -1}, {1, 0}}},
      {{2, 3, 0}, {{1, 0}, {-0.5, half3}, {-0.5, -half3}}},
      {{2, 6, 30}, {{half3, 0.5}, {0, 1}, {-half3, 0.5}, {-half3, -0.5}, {0, -1}, {half3, -0.5}}},
      {{2, 4, -90}, {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.parameters[1]));
    const Result r = shapesOf('P', c.parameters);
    ASSERT_TRUE(r.ok) << r.warning;
    const Area a = std::get<Area>(r.shapes.at(0).shape);
    ASSERT_EQ(a.contours.size(), 1u);
    const Path& p = a.contours[0];
    ASSERT_EQ(p.segments.size(), c.corners.size());
    EXPECT_NEAR(p.start.x, c.corners[0].x, kTolerance);
    EXPECT_NEAR(p.start.y, c.corners[0].y, kTolerance);
    // The remainder brings the index back to the start: with four corners, segment 3 is compared
    // with corner (3 + 1) % 4 = 0.
    for (std::size_t i = 0; i < c.corners.size(); ++i) {
      // Segment i ends at corner i+1, the last back at the start exactly.
      const Point want = c.corners[(i + 1) % c.corners.size()];
      EXPECT_NEAR(p.segments[i].to.x, want.x, kTolerance);
      EXPECT_NEAR(p.segments[i].to.y, want.y, kTolerance);
      EXPECT_EQ(p.segments[i].sweepDegrees, 0);
    }
    // Exact on purpose: an end point worked out again at a full turn can differ from the start in
    // its last bits, and the path would not be closed.
    EXPECT_EQ(p.segments.back().to.x, p.start.x);
    EXPECT_EQ(p.segments.back().to.y, p.start.y);
  }
}

TEST(StandardAperturesTest, BadParameterListsAreRefusedWithAWarning) {
  struct Case {
    char shape;
    std::vector<double> parameters;
    std::string warning;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Texts are compared whole, including how numbers are written: 4.5 keeps its fraction, and 1e12
  // appears as digits without an exponent. That row also shows that the corner count has an upper
  // limit.
  const std::vector<Case> cases = {
      {'C', {}, "aperture C takes 1 to 3 parameters, has 0"},
      {'C', {1, 0.1, 0.1, 0.1}, "aperture C takes 1 to 3 parameters, has 4"},
      {'R', {1}, "aperture R takes 2 to 4 parameters, has 1"},
      {'O', {1, 1, 0.1, 0.1, 0.1}, "aperture O takes 2 to 4 parameters, has 5"},
      {'P', {1}, "aperture P takes 2 to 5 parameters, has 1"},
      {'C', {-0.5}, "aperture C has a negative size -0.5"},
      {'R', {1, -1}, "aperture R has a negative size -1"},
      {'O', {1, 1, -0.2}, "aperture O has a negative size -0.2"},
      {'C', {inf}, "aperture C has a parameter out of range"},
      {'R', {1, nan}, "aperture R has a parameter out of range"},
      {'P', {1, 2}, "aperture P of 2 vertices"},
      {'P', {1, 4.5}, "aperture P of 4.5 vertices"},
      {'P', {1, -6}, "aperture P of -6 vertices"},
      {'P', {1, 1e12}, "aperture P of 1000000000000 vertices"},
      {'Q', {1}, "unknown standard aperture Q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    const Result r = shapesOf(c.shape, c.parameters);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.warning, c.warning);
    EXPECT_TRUE(r.shapes.empty());
  }
  // A polygon's rotation may be negative.
  EXPECT_TRUE(shapesOf('P', {1, 5, -30}).ok);
}

// Unlike a bad parameter list, this keeps ok true, and the aperture is still drawn as its one dark
// shape.
TEST(StandardAperturesTest, AHoleThatDoesNotFitIsLeftOutWithAWarning) {
  struct Case {
    char shape;
    std::vector<double> parameters;
  };
  // A rectangular hole in a circle is judged by its diagonal: 0.8 by 0.8 gives about 1.13, more
  // than the diameter of 1, though each side is shorter. In {1, 0.5, 0.4, 0.6} only the height is
  // too large, 0.6 against 0.5, so both directions must be checked.
  const std::vector<Case> cases = {
      {'C', {0.5, 0.5}},     // as large as the circle
      {'C', {1, 0.8, 0.8}},  // its corners reach out of the circle
      {'R', {1, 0.5, 0.5}},  // as large as the short side
      {'R', {1, 0.5, 0.4, 0.6}},
      {'O', {0.5, 1, 0.6}},
      // The sides of a hexagon of diameter 1 are 0.866 apart.
      {'P', {1, 6, 0, 0.9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.shape) + std::to_string(c.parameters.back()));
    const Result r = shapesOf(c.shape, c.parameters);
    EXPECT_TRUE(r.ok);
    // The first literal is made a std::string because adding a char to a plain literal would move
    // the pointer instead of appending the letter.
    EXPECT_EQ(r.warning, std::string("aperture ") + c.shape +
                             ": the hole does not fit inside; drawn without it");
    ASSERT_EQ(r.shapes.size(), 1u);
    EXPECT_EQ(r.shapes[0].polarity, Polarity::dark);
    // This matters for the circle whose hole equals its diameter: it must fall back to a plain
    // shape, not become a ring of no width.
    EXPECT_FALSE(std::holds_alternative<Ring>(r.shapes[0].shape));
  }
  // Just inside fits.
  EXPECT_EQ(shapesOf('P', {1, 6, 0, 0.86}).shapes.size(), 2u);
}

}  // namespace
}  // namespace plotvex::exact
