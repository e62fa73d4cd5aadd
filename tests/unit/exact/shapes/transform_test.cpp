// Placing shapes: the order mirror, rotate, scale, move; arcs under mirrors; combined transforms.
#include "exact/shapes/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace plotvex::exact {
namespace {

// Checks how points, then whole shapes, are placed by a transform. Points are compared with
// results worked out by hand; after that the point rule serves as the reference, so box corners,
// arc centres and combined transforms are held against where transformed() sends the plain points.
// The angles and sweeps that shapes carry have rules of their own under mirrors, and these are
// checked on areas, strokes and their pens. The tests share builders but no changing state, so
// they can run in any order.
constexpr double kTolerance = 1e-9;

void expectNear(Point got, Point want) {
  EXPECT_NEAR(got.x, want.x, kTolerance);
  EXPECT_NEAR(got.y, want.y, kTolerance);
}

// The arguments stand in the order in which the steps are applied. Leaving a step out takes 0 for
// the rotation, {} for the offset, but 1 for the scale, as 0 would shrink every shape to a point.
Transform make(bool mirrorX, bool mirrorY, double rotation, double scale, Point offset) {
  Transform t;
  t.mirrorX = mirrorX;
  t.mirrorY = mirrorY;
  t.rotationDegrees = rotation;
  t.scale = scale;
  t.offset = offset;
  return t;
}

// mirrorX negates x and mirrorY negates y; positive angles turn counter-clockwise, so (3,4) turned
// by 90 is (-4,3). The 30 degree row is (2 cos 30, 2 sin 30).
TEST(TransformTest, PointsFollowMirrorThenRotationThenScaleThenOffset) {
  struct Case {
    std::string what;
    Transform t;
    Point in;
    Point want;
  };
  const std::vector<Case> cases = {
      {"identity", Transform{}, {3, 4}, {3, 4}},
      {"mirror x", make(true, false, 0, 1, {}), {3, 4}, {-3, 4}},
      {"mirror y", make(false, true, 0, 1, {}), {3, 4}, {3, -4}},
      {"quarter turn", make(false, false, 90, 1, {}), {3, 4}, {-4, 3}},
      {"minus quarter turn", make(false, false, -90, 1, {}), {3, 4}, {4, -3}},
      {"half turn", make(false, false, 180, 1, {}), {3, 4}, {-3, -4}},
      {"30 degrees", make(false, false, 30, 1, {}), {2, 0}, {1.7320508075688772, 1}},
      {"450 is a quarter turn", make(false, false, 450, 1, {}), {1, 0}, {0, 1}},
      // Mirrored first: (3,4) -> (-3,4), then turned: (-4,-3). Turned first would give (4,3).
      {"mirror x before rotation", make(true, false, 90, 1, {}), {3, 4}, {-4, -3}},
      // Scaled after turning and before moving: (1,0) -> (0,1) -> (0,2) -> (10,12).
      {"scale before offset", make(false, false, 90, 2, {10, 10}), {1, 0}, {10, 12}},
      {"offset only", make(false, false, 0, 1, {-1.5, 2.5}), {1, 1}, {-0.5, 3.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectNear(transformed(c.in, c.t), c.want);
  }
}

// Compared without tolerance: a cosine of 90 degrees taken through radians leaves about 6e-17
// instead of 0, which would fail here. -270 must land on the same exact case as 90, so (0.1,0.2)
// gives (-0.2,0.1).
TEST(TransformTest, QuarterTurnsAreExact) {
  const Point p = rotated({1, 0}, 90);
  EXPECT_EQ(p.x, 0.0);
  EXPECT_EQ(p.y, 1.0);
  const Point q = rotated({0.1, 0.2}, -270);
  EXPECT_EQ(q.x, -0.2);
  EXPECT_EQ(q.y, 0.1);
  // No "-0" for a script to show: (0,1) turned by 180 is (0,-1), and mirrored (0,0) is (0,0).
  const Point r = rotated({0, 1}, 180);
  // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign bit has to be asked for separately.
  EXPECT_FALSE(std::signbit(r.x));
  EXPECT_EQ(r.y, -1.0);
  const Point m = transformed(Point{0, 0}, make(true, true, 90, 1, {}));
  EXPECT_FALSE(std::signbit(m.x));
  EXPECT_FALSE(std::signbit(m.y));
}

// The result lies in the half-open range from 0 up to but not including 360, and is never a
// negative zero.
TEST(TransformTest, AnglesAreBroughtIntoOneTurn) {
  EXPECT_EQ(normalisedDegrees(-90), 270);
  EXPECT_EQ(normalisedDegrees(720), 0);
  EXPECT_EQ(normalisedDegrees(365), 5);
  // Adding 360 to -1e-20 rounds to exactly 360, which is outside the range, so a wrap that stops
  // after the addition fails here.
  EXPECT_EQ(normalisedDegrees(-1e-20), 0);
  EXPECT_FALSE(std::signbit(normalisedDegrees(-0.0)));
  // NaN passes through ordinary arithmetic unchanged and compares unequal to everything; it has to
  // come out as 0.
  EXPECT_EQ(normalisedDegrees(std::numeric_limits<double>::quiet_NaN()), 0);
}

// One mirror negates the angle, two cancel out, then the rotation is added and the sum brought
// into one turn: 30 becomes -30, shown as 330, and with a quarter turn -30 + 90 = 60. Box, obround
// and rectangle pen must agree.
TEST(TransformTest, RectangleAnglesTurnWithRotationAndBackUnderOneMirror) {
  struct Case {
    std::string what;
    Transform t;
    double want;
  };
  // A box at 30 degrees; a rectangle's angle counts modulo a half turn in the picture.
  const std::vector<Case> cases = {
      {"rotation adds", make(false, false, 45, 1, {}), 75},
      {"mirror x negates", make(true, false, 0, 1, {}), 330},
      {"mirror y negates", make(false, true, 0, 1, {}), 330},
      {"both mirrors keep it", make(true, true, 0, 1, {}), 30},
      // Mirrored first (-30), then turned by 90.
      {"mirror then rotation", make(true, false, 90, 1, {}), 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Shape box = transformed(Box{{0, 0}, 2, 1, 30}, c.t);
    EXPECT_NEAR(std::get<Box>(box).rotationDegrees, c.want, kTolerance);
    const Shape obround = transformed(Obround{{0, 0}, 2, 1, 30}, c.t);
    EXPECT_NEAR(std::get<Obround>(obround).rotationDegrees, c.want, kTolerance);
    Stroke stroke;
    stroke.pen = Pen{Pen::Kind::rectangle, 2, 1, 30};
    EXPECT_NEAR(std::get<Stroke>(transformed(stroke, c.t)).pen.rotationDegrees, c.want, kTolerance);
  }
}

// The corner of the box that the transform places is the transformed corner,
// which checks the angle rule against the point rule.
TEST(TransformTest, BoxCornersLandWhereTheirPointsLand) {
  const Box box{{1, 2}, 4, 2, 30};
  for (const Transform& t : {make(true, false, 90, 2, {5, 0}), make(false, true, 17, 0.5, {}),
                             make(true, true, -40, 3, {1, 1})}) {
    const Box placed = std::get<Box>(transformed(box, t));
    // Corner (+w/2, +h/2) in the box's own frame.
    const Point local = rotated({box.width / 2, box.height / 2}, box.rotationDegrees);
    // The local corner is added to the centre before the transform, so it passes through every
    // step as a plain point, without using the box's angle rule.
    const Point corner = transformed({box.centre.x + local.x, box.centre.y + local.y}, t);
    // The placed box has a corner there: one of its four corners.
    bool found = false;
    // A mirror changes which corner this is, so all four signs are tried. With the first transform
    // the placed box is 8 by 4 at 60 degrees about (1,-2), and the (+,+) corner turns up at (-4,2)
    // in its own frame, the sign pair (-1,1).
    for (const Point sign : {Point{1, 1}, Point{1, -1}, Point{-1, 1}, Point{-1, -1}}) {
      const Point c =
          rotated({sign.x * placed.width / 2, sign.y * placed.height / 2}, placed.rotationDegrees);
      const Point p{placed.centre.x + c.x, placed.centre.y + c.y};
      if (std::abs(p.x - corner.x) < kTolerance && std::abs(p.y - corner.y) < kTolerance) {
        found = true;
      }
    }
    EXPECT_TRUE(found);
  }
}

// Sizes take the scale alone, positions the scale and then the offset: the diameter 0.4 becomes 1,
// while the centre (1,0) goes to (2.5,0) and on to (3.5,1).
TEST(TransformTest, SizesScaleAndPositionsMove) {
  const Transform t = make(false, false, 0, 2.5, {1, 1});
  const Disc d = std::get<Disc>(transformed(Disc{{1, 0}, 0.4}, t));
  expectNear(d.centre, {3.5, 1});
  EXPECT_NEAR(d.diameter, 1.0, kTolerance);
  const Ring r = std::get<Ring>(transformed(Ring{{0, 0}, 1, 0.5}, t));
  EXPECT_NEAR(r.outerDiameter, 2.5, kTolerance);
  EXPECT_NEAR(r.innerDiameter, 1.25, kTolerance);
  const Box b = std::get<Box>(transformed(Box{{0, 0}, 1, 2, 0}, t));
  EXPECT_NEAR(b.width, 2.5, kTolerance);
  EXPECT_NEAR(b.height, 5, kTolerance);
  Stroke s;
  s.path.start = {0, 0};
  // A sweep of 0 marks a straight segment, whose centre carries no meaning.
  s.path.segments.push_back({{1, 0}, 0, {}});
  s.pen = Pen{Pen::Kind::circle, 0.2, 0, 0};
  const Stroke placed = std::get<Stroke>(transformed(s, t));
  EXPECT_NEAR(placed.pen.width, 0.5, kTolerance);
  expectNear(placed.path.start, {1, 1});
  expectNear(placed.path.segments[0].to, {3.5, 1});
}

// A quarter arc from (1,0) to (0,1) about the origin, counter-clockwise.
Path quarterArc() {
  Path p;
  p.start = {1, 0};
  p.segments.push_back({{0, 1}, 90, {0, 0}});
  // The straight way back closes the path, so it serves as an area's contour as well as a stroke's
  // path. It also gives the mirror test a zero sweep to look at.
  p.segments.push_back({{1, 0}, 0, {}});
  return p;
}

// A mirror turns counter-clockwise into clockwise, so the sweep changes sign; two mirrors amount
// to a half turn and keep it. Were the sign kept under one mirror, the arc would no longer lead
// from its start to its end about its centre.
TEST(TransformTest, OneMirrorReversesArcSweepsAndTwoKeepThem) {
  struct Case {
    std::string what;
    Transform t;
    double wantSweep;
    Point wantTo;
  };
  const std::vector<Case> cases = {
      {"no mirror", make(false, false, 0, 1, {}), 90, {0, 1}},
      {"mirror x", make(true, false, 0, 1, {}), -90, {0, 1}},
      {"mirror y", make(false, true, 0, 1, {}), -90, {0, -1}},
      {"both mirrors", make(true, true, 0, 1, {}), 90, {0, -1}},
      {"rotation alone", make(false, false, 90, 1, {}), 90, {-1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Area a;
    a.contours.push_back(quarterArc());
    const Area placed = std::get<Area>(transformed(a, c.t));
    ASSERT_EQ(placed.contours.size(), 1u);
    const Segment& arc = placed.contours[0].segments[0];
    EXPECT_EQ(arc.sweepDegrees, c.wantSweep);
    expectNear(arc.to, c.wantTo);
    expectNear(arc.centre, transformed(Point{0, 0}, c.t));
    EXPECT_EQ(placed.contours[0].segments[1].sweepDegrees, 0);
    // Negating the line's zero sweep would give -0.0, which the comparison above lets through.
    EXPECT_FALSE(std::signbit(placed.contours[0].segments[1].sweepDegrees));

    Stroke s;
    s.path = quarterArc();
    EXPECT_EQ(std::get<Stroke>(transformed(s, c.t)).path.segments[0].sweepDegrees, c.wantSweep);
  }
}

TEST(TransformTest, FullCircleArcStaysFullUnderMirror) {
  Stroke s;
  s.path.start = {1, 0};
  // Start and end coincide, so the sweep alone tells a full circle from nothing at all. It must
  // not be brought into one turn, which would make 360 into 0.
  s.path.segments.push_back({{1, 0}, 360, {0, 0}});
  const Stroke placed = std::get<Stroke>(transformed(s, make(true, false, 0, 1, {})));
  EXPECT_EQ(placed.path.segments[0].sweepDegrees, -360);
  expectNear(placed.path.segments[0].to, placed.path.start);
}

// Runs all 36 ordered pairs of the samples, each one with itself included. Order matters: a mirror
// in the second transform reverses the turn of the first, and the first's offset is itself
// mirrored, turned and scaled by the second.
TEST(TransformTest, CombinedIsTheSecondAppliedAfterTheFirst) {
  const std::vector<Transform> samples = {
      Transform{},
      make(true, false, 30, 2, {1, -2}),
      make(false, true, 90, 0.5, {0, 3}),
      make(true, true, -45, 1.5, {-1, 0}),
      make(false, false, 200, 1, {4, 4}),
      make(true, false, 0, 1, {0.25, 0}),
  };
  const std::vector<Point> points = {{0, 0}, {1, 0}, {0, 1}, {-2.5, 3.25}};
  for (const Transform& first : samples) {
    for (const Transform& second : samples) {
      const Transform both = combined(first, second);
      // The origin shows the combined offset by itself. For the second sample followed by the
      // third, (1,-2) is mirrored to (1,2), turned to (-2,1), halved to (-1,0.5) and moved to
      // (-1,3.5).
      for (const Point p : points)
        expectNear(transformed(p, both), transformed(transformed(p, first), second));
      // Sweeps and rectangle angles follow the same as applying one after the other.
      Stroke s;
      s.path = quarterArc();
      s.pen = Pen{Pen::Kind::rectangle, 2, 1, 10};
      const Stroke once = std::get<Stroke>(transformed(s, both));
      const Stroke twice = std::get<Stroke>(transformed(transformed(s, first), second));
      EXPECT_EQ(once.path.segments[0].sweepDegrees, twice.path.segments[0].sweepDegrees);
      // Both mirrors equal a half turn, so one placement can be written in two ways whose pen
      // angles differ by 180, which is the same rectangle. The second sample followed by the third
      // takes the pen from 10 to 20 to 70; written without mirrors it is a turn by 240, giving
      // 250. A difference just under 360 is a rounding error below 0, wrapped round.
      const double difference =
          normalisedDegrees(once.pen.rotationDegrees - twice.pen.rotationDegrees);
      EXPECT_TRUE(difference < 1e-9 || difference > 360 - 1e-9 || std::abs(difference - 180) < 1e-9)
          << once.pen.rotationDegrees << " vs " << twice.pen.rotationDegrees;
    }
  }
}

}  // namespace
}  // namespace plotvex::exact
