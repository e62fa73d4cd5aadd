// A scale of its own for each axis: points and straight sides exact, curves in steps, pens round.
#include "exact/shapes/stretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace plotvex::exact {
namespace {

constexpr double kTolerance = 1e-9;
constexpr double kMaxError = 0.001;
const Stretch kTwoByOne{2, 1};

void expectNear(Point got, Point want) {
  EXPECT_NEAR(got.x, want.x, kTolerance) << "x of (" << got.x << " " << got.y << ")";
  EXPECT_NEAR(got.y, want.y, kTolerance) << "y of (" << got.x << " " << got.y << ")";
}

template <class T>
const T& as(const Stretched& s) {
  static const T none{};
  const T* shape = std::get_if<T>(&s.shape);
  EXPECT_TRUE(shape) << "the shape is kind " << s.shape.index();
  return shape ? *shape : none;
}

std::vector<Point> pointsOf(const Path& path) {
  std::vector<Point> points{path.start};
  for (const Segment& s : path.segments) {
    EXPECT_EQ(s.sweepDegrees, 0) << "a curve left in a stretched path";
    points.push_back(s.to);
  }
  return points;
}

// Every corner on the ellipse about centre with half axes a and b, and no
// chord's middle farther inside it than maxError: taken back through the
// stretch, the middle lies inside the circle by less than maxError over the
// larger factor.
void expectOnEllipse(const std::vector<Point>& points, Point centre, double a, double b,
                     Stretch s) {
  const double radius = a / s.x;
  ASSERT_NEAR(radius, b / s.y, kTolerance);
  for (std::size_t k = 0; k < points.size(); ++k) {
    const Point p = points[k];
    const double u = (p.x - centre.x) / s.x, v = (p.y - centre.y) / s.y;
    EXPECT_NEAR(std::hypot(u, v), radius, kTolerance) << "corner " << k;
    if (k + 1 == points.size()) break;
    const Point q = points[k + 1];
    const double mu = ((p.x + q.x) / 2 - centre.x) / s.x, mv = ((p.y + q.y) / 2 - centre.y) / s.y;
    EXPECT_LE((radius - std::hypot(mu, mv)) * std::max(s.x, s.y), kMaxError) << "chord " << k;
  }
}

TEST(StretchTest, PointsAndStraightSidesScaleByTheFactorOfTheirAxis) {
  // A box along the axes stays a box: at 0 its width lies along x, at 90 along y.
  const Stretched flat = stretched(Box{{1, 2}, 0.4, 0.2, 0}, kTwoByOne, kMaxError);
  EXPECT_FALSE(flat.approximated);
  expectNear(as<Box>(flat).centre, {2, 2});
  EXPECT_DOUBLE_EQ(as<Box>(flat).width, 0.8);
  EXPECT_DOUBLE_EQ(as<Box>(flat).height, 0.2);
  const Stretched upright = stretched(Box{{1, 2}, 0.4, 0.2, 90}, kTwoByOne, kMaxError);
  EXPECT_DOUBLE_EQ(as<Box>(upright).width, 0.4);
  EXPECT_DOUBLE_EQ(as<Box>(upright).height, 0.4);
  EXPECT_DOUBLE_EQ(as<Box>(upright).rotationDegrees, 90);
  // A square turned 45 degrees is a diamond; stretched, a rhombus twice as wide as high.
  const Stretched turned =
      stretched(Box{{0, 0}, std::sqrt(2.0), std::sqrt(2.0), 45}, kTwoByOne, kMaxError);
  EXPECT_FALSE(turned.approximated);
  const Area& rhombus = as<Area>(turned);
  ASSERT_EQ(rhombus.contours.size(), 1u);
  const std::vector<Point> corners = pointsOf(rhombus.contours[0]);
  const std::vector<Point> want{{0, -1}, {2, 0}, {0, 1}, {-2, 0}, {0, -1}};
  ASSERT_EQ(corners.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) expectNear(corners[k], want[k]);
  // A region's corners, and a stroke's points with a rectangle pen along the axes.
  const Area triangle{{Path{{1, 1}, {{{2, 1}, 0, {}}, {{1, 3}, 0, {}}, {{1, 1}, 0, {}}}}}};
  const Stretched region = stretched(triangle, kTwoByOne, kMaxError);
  EXPECT_FALSE(region.approximated);
  const std::vector<Point> regionCorners = pointsOf(as<Area>(region).contours.at(0));
  ASSERT_EQ(regionCorners.size(), 4u);
  expectNear(regionCorners[1], {4, 1});
  expectNear(regionCorners[2], {2, 3});
  Stroke bar;
  bar.path = Path{{0, 1}, {{{1, 1}, 0, {}}}};
  bar.pen = Pen{Pen::Kind::rectangle, 0.3, 0.1, 90};
  const Stretched barStretched = stretched(bar, kTwoByOne, kMaxError);
  EXPECT_FALSE(barStretched.approximated);
  const Stroke& placedBar = as<Stroke>(barStretched);
  expectNear(placedBar.path.segments.at(0).to, {2, 1});
  EXPECT_DOUBLE_EQ(placedBar.pen.width, 0.3);  // turned 90: the width lies along y
  EXPECT_DOUBLE_EQ(placedBar.pen.height, 0.2);
}

TEST(StretchTest, ADiscIsTheAreaOfItsEllipseInSteps) {
  const Stretched disc = stretched(Disc{{1, 1}, 2}, kTwoByOne, kMaxError);
  EXPECT_TRUE(disc.approximated);
  const Area& area = as<Area>(disc);
  ASSERT_EQ(area.contours.size(), 1u);
  const std::vector<Point> points = pointsOf(area.contours[0]);
  expectNear(points.front(), {4, 1});
  expectNear(points.back(), points.front());
  expectOnEllipse(points, {2, 1}, 2, 1, kTwoByOne);
  // A point stays a point.
  const Stretched dot = stretched(Disc{{1, 1}, 0}, kTwoByOne, kMaxError);
  expectNear(as<Disc>(dot).centre, {2, 1});
}

TEST(StretchTest, ArcsOfPathsAreStepsOnTheirEllipseEndingAtTheirEnd) {
  // A quarter about (0 0) from (1 0) to (0 1), then a line on to (-1 1).
  Stroke stroke;
  stroke.path = Path{{1, 0}, {{{0, 1}, 90, {0, 0}}, {{-1, 1}, 0, {}}}};
  stroke.pen.width = 0.1;
  const Stretched result = stretched(stroke, Stretch{3, 0.5}, kMaxError);
  EXPECT_TRUE(result.approximated);
  const Stroke& out = as<Stroke>(result);
  // The round pen keeps one width: sqrt(3 * 0.5) times its own.
  EXPECT_DOUBLE_EQ(out.pen.width, 0.1 * std::sqrt(1.5));
  std::vector<Point> points = pointsOf(out.path);
  ASSERT_GT(points.size(), 3u);
  expectNear(points.front(), {3, 0});
  expectNear(points.back(), {-3, 0.5});
  points.pop_back();
  expectNear(points.back(), {0, 0.5});
  expectOnEllipse(points, {0, 0}, 3, 0.5, Stretch{3, 0.5});
  // A contour's arc alike: the area counts as come near.
  const Area half{{Path{{1, 0}, {{{-1, 0}, 180, {0, 0}}, {{1, 0}, 0, {}}}}}};
  const Stretched area = stretched(half, kTwoByOne, kMaxError);
  EXPECT_TRUE(area.approximated);
  std::vector<Point> rim = pointsOf(as<Area>(area).contours.at(0));
  rim.pop_back();
  expectOnEllipse(rim, {0, 0}, 2, 1, kTwoByOne);
}

TEST(StretchTest, PensOfOneSizeInEveryDirectionTakeTheRootOfBothFactors) {
  Stroke hairline;
  hairline.path = Path{{0, 0}, {{{1, 0}, 0, {}}}};
  EXPECT_FALSE(stretched(hairline, kTwoByOne, kMaxError).approximated);
  Stroke turned = hairline;
  turned.pen = Pen{Pen::Kind::rectangle, 0.4, 0.2, 30};
  const Stretched t = stretched(turned, Stretch{4, 1}, kMaxError);
  EXPECT_TRUE(t.approximated);
  EXPECT_DOUBLE_EQ(as<Stroke>(t).pen.width, 0.8);
  EXPECT_DOUBLE_EQ(as<Stroke>(t).pen.height, 0.4);
  EXPECT_DOUBLE_EQ(as<Stroke>(t).pen.rotationDegrees, 30);
  // A ring: its band stroked along its middle ellipse.
  const Stretched ring = stretched(Ring{{0, 0}, 3, 1}, kTwoByOne, kMaxError);
  EXPECT_TRUE(ring.approximated);
  const Stroke& band = as<Stroke>(ring);
  EXPECT_EQ(band.pen.kind, Pen::Kind::circle);
  EXPECT_DOUBLE_EQ(band.pen.width, std::sqrt(2.0));
  const std::vector<Point> middle = pointsOf(band.path);
  expectNear(middle.back(), middle.front());
  expectOnEllipse(middle, {0, 0}, 2, 1, kTwoByOne);
}

TEST(StretchTest, AnObroundIsTheAreaOfItsStretchedOutline) {
  // 3 by 1 along x about (0 0): ends of radius 0.5 about (-1 0) and (1 0).
  const Stretched wide = stretched(Obround{{0, 0}, 3, 1, 0}, kTwoByOne, kMaxError);
  EXPECT_TRUE(wide.approximated);
  const std::vector<Point> outline = pointsOf(as<Area>(wide).contours.at(0));
  expectNear(outline.front(), {2, -0.5});
  expectNear(outline.back(), outline.front());
  double left = 0, right = 0, bottom = 0, top = 0;
  for (const Point& p : outline) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
    // Each corner on a stretched end or on a straight side.
    const double u = p.x / 2;
    const double fromEnd = std::hypot(std::abs(u) - 1, p.y);
    EXPECT_TRUE(std::abs(fromEnd - 0.5) < kTolerance || std::abs(std::abs(p.y) - 0.5) < kTolerance)
        << "(" << p.x << " " << p.y << ")";
  }
  // The steps reach out to the curve within the error.
  EXPECT_NEAR(left, -3, kMaxError);
  EXPECT_NEAR(right, 3, kMaxError);
  EXPECT_NEAR(bottom, -0.5, kTolerance);
  EXPECT_NEAR(top, 0.5, kTolerance);
  // Upright, its long axis along y: 1 by 3 stretched to 2 wide and 3 high.
  const Stretched upright = stretched(Obround{{0, 0}, 1, 3, 0}, kTwoByOne, kMaxError);
  double high = 0, wideX = 0;
  for (const Point& p : pointsOf(as<Area>(upright).contours.at(0))) {
    high = std::max(high, p.y);
    wideX = std::max(wideX, p.x);
  }
  EXPECT_NEAR(high, 1.5, kMaxError);
  EXPECT_NEAR(wideX, 1, kTolerance);
}

// "%SFA1.0001B0.9999*%" (a film's shrink made good) moves a point 1 mm from
// a centre 0.0001 mm from where sqrt(A*B) about the centre puts it: what
// reaches no farther than 10 mm stays round, scaled by sqrt(A*B).
TEST(StretchTest, FactorsAHairApartLeaveWhatIsSmallRound) {
  const Stretch film{1.0001, 0.9999};
  const double round = std::sqrt(1.0001 * 0.9999);
  const Stretched pad = stretched(Disc{{10, 10}, 2}, film, kMaxError);
  EXPECT_FALSE(pad.approximated);
  expectNear(as<Disc>(pad).centre, {10.001, 9.999});
  EXPECT_DOUBLE_EQ(as<Disc>(pad).diameter, 2 * round);
  const Stretched ring = stretched(Ring{{0, 0}, 2, 1}, film, kMaxError);
  EXPECT_FALSE(ring.approximated);
  EXPECT_DOUBLE_EQ(as<Ring>(ring).innerDiameter, round);
  const Stretched oval = stretched(Obround{{0, 0}, 3, 1, 30}, film, kMaxError);
  EXPECT_FALSE(oval.approximated);
  EXPECT_DOUBLE_EQ(as<Obround>(oval).width, 3 * round);
  EXPECT_DOUBLE_EQ(as<Obround>(oval).rotationDegrees, 30);
  Stroke track;
  track.path = Path{{1, 0}, {{{0, 1}, 90, {0, 0}}}};
  track.pen.width = 0.25;
  const Stretched t = stretched(track, film, kMaxError);
  EXPECT_FALSE(t.approximated);
  const Segment& arc = as<Stroke>(t).path.segments.at(0);
  EXPECT_EQ(arc.sweepDegrees, 90);
  expectNear(arc.to, {0, 0.9999});
  // A board outline 30 mm across strays 0.0015 mm: an ellipse in steps.
  const Stretched outline = stretched(Disc{{0, 0}, 30}, film, kMaxError);
  EXPECT_TRUE(outline.approximated);
  EXPECT_TRUE(std::holds_alternative<Area>(outline.shape));
}

TEST(StretchTest, HugeAndBrokenNumbersTakeFewSteps) {
  const double huge = std::numeric_limits<double>::max() / 4;
  const Stretched big = stretched(Disc{{0, 0}, huge}, kTwoByOne, kMaxError);
  EXPECT_LE(as<Area>(big).contours.at(0).segments.size(), 360u);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Stroke broken;
  broken.path = Path{{0, 0}, {{{1, 0}, nan, {0, 0}}}};
  broken.pen.width = 1;
  EXPECT_EQ(as<Stroke>(stretched(broken, kTwoByOne, kMaxError)).path.segments.size(), 1u);
}

}  // namespace
}  // namespace plotvex::exact
