// Arcs: the centre and sweep chosen in single-quadrant, multi-quadrant and unstated mode.
#include "exact/gerber/arc_interpretation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace plotvex::exact {
namespace {

struct ArcCase {
  const char* name;
  Point start;
  Point end;
  Point offset;
  bool clockwise;
  QuadrantMode mode;
  Point centre;
  double sweep;
};

TEST(ReaderArcGeometry, ChoosesTheCentreAndSweep) {
  const auto single = QuadrantMode::single;
  const auto multi = QuadrantMode::multi;
  const auto unset = QuadrantMode::unset;
  const std::vector<ArcCase> cases{
      {"G75 counter-clockwise quarter", {1, 0}, {0, 1}, {-1, 0}, false, multi, {0, 0}, 90},
      {"G75 clockwise three quarters", {1, 0}, {0, 1}, {-1, 0}, true, multi, {0, 0}, -270},
      {"G75 equal ends: a full circle", {1, 0}, {1, 0}, {-1, 0}, false, multi, {0, 0}, 360},
      {"G75 equal ends clockwise", {1, 0}, {1, 0}, {-1, 0}, true, multi, {0, 0}, -360},
      {"G75 half circle", {2, 0}, {-2, 0}, {-2, 0}, false, multi, {0, 0}, 180},
      // Unsigned offsets: the centre (0,0) is the one equally far from both ends.
      {"G74 counter-clockwise", {1, 0}, {0, 1}, {1, 0}, false, single, {0, 0}, 90},
      {"G74 clockwise", {0, 1}, {1, 0}, {0, 1}, true, single, {0, 0}, -90},
      {"G74 second quadrant", {0, 2}, {-2, 0}, {0, 2}, false, single, {0, 0}, 90},
      {"G74 a shallow arc", {0, 0}, {2, 0}, {1, 3}, true, single, {1, -3}, -36.869897645844},
      {"G74 the sign of the offset is not read",
       {1, 0},
       {0, 1},
       {-1, -0},
       false,
       single,
       {0, 0},
       90},
      {"unset with unsigned offsets is single-quadrant",
       {0, 1},
       {1, 0},
       {0, 1},
       true,
       unset,
       {0, 0},
       -90},
      {"unset with a minus sign is multi-quadrant",
       {1, 0},
       {0, 1},
       {-1, 0},
       true,
       unset,
       {0, 0},
       -270},
  };
  for (const ArcCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Segment arc = arcSegment(c.start, c.end, c.offset, c.clockwise, c.mode).segment;
    EXPECT_NEAR(arc.to.x, c.end.x, 1e-12);
    EXPECT_NEAR(arc.to.y, c.end.y, 1e-12);
    EXPECT_NEAR(arc.centre.x, c.centre.x, 1e-9);
    EXPECT_NEAR(arc.centre.y, c.centre.y, 1e-9);
    EXPECT_NEAR(arc.sweepDegrees, c.sweep, 1e-9);
  }
}

TEST(ReaderArcGeometry, EndsOffOneCircleKeepTheCentreAndTheStartRadius) {
  // From (4 0) about (0 0), radius 4, to (0 2) at radius 2: the quarter arc
  // runs on radius 4 and ends at (0 4), above the end point.
  const Segment arc = arcSegment({4, 0}, {0, 2}, {-4, 0}, false, QuadrantMode::multi).segment;
  EXPECT_NEAR(arc.centre.x, 0, 1e-12);
  EXPECT_NEAR(arc.centre.y, 0, 1e-12);
  EXPECT_NEAR(arc.sweepDegrees, 90, 1e-9);
  EXPECT_NEAR(arc.to.x, 0, 1e-12);
  EXPECT_NEAR(arc.to.y, 4, 1e-12);
  // Ends within a hundredth of the radius are rounding: the arc ends at the end.
  const Segment rounded =
      arcSegment({4, 0}, {0, 4.02}, {-4, 0}, false, QuadrantMode::multi).segment;
  EXPECT_NEAR(rounded.to.y, 4.02, 1e-12);
}

TEST(ReaderArcGeometry, SingleQuadrantWithEqualEndsIsNoArc) {
  const Segment arc = arcSegment({3, 4}, {3, 4}, {1, 1}, false, QuadrantMode::single).segment;
  EXPECT_EQ(arc.sweepDegrees, 0);
}

TEST(ReaderArcGeometry, UnstatedModeFallsBackToSignedOffsetsWhenNoQuarterFits) {
  // Half a circle cannot be a single-quadrant arc; a file that names no mode
  // meant (I,J) with signs.
  const ArcReading arc = arcSegment({-2, 0}, {2, 0}, {2, 0}, true, QuadrantMode::unset);
  EXPECT_EQ(arc.fault, QuarterFault::none);
  EXPECT_NEAR(arc.segment.centre.x, 0, 1e-12);
  EXPECT_NEAR(arc.segment.centre.y, 0, 1e-12);
  EXPECT_NEAR(arc.segment.sweepDegrees, -180, 1e-9);
}

double degreesAbout(Point p, Point centre) {
  return std::atan2(p.y - centre.y, p.x - centre.x) * 180 / std::numbers::pi;
}

struct QuarterCase {
  const char* name;
  Point start;
  Point end;
  Point offset;
  bool clockwise;
  QuarterFault fault;
  double sweep;
};

TEST(ReaderArcGeometry, SingleQuadrantNeverDrawsMoreThanAQuarterToTheEndPoint) {
  // From (400 300) to (500 300) clockwise with I150 J300: no centre fits;
  // (550 0), 335.4 from the start and 304.1 from the end, fits best of those
  // that turn clockwise within a quarter, and sees the arc turn from the
  // start's angle to the end's.
  const double nearest = degreesAbout({500, 300}, {550, 0}) - degreesAbout({400, 300}, {550, 0});
  const std::vector<QuarterCase> cases{
      {"the nearest centre's sweep",
       {400, 300},
       {500, 300},
       {150, 300},
       true,
       QuarterFault::nearestCentre,
       nearest},
      {"mirrored: counter-clockwise",
       {-400, 300},
       {-500, 300},
       {150, 300},
       false,
       QuarterFault::nearestCentre,
       -nearest},
      // Of (1 0) and (-1 0), one sees (3 1) turn -153 degrees from the
      // start, the other -346.
      {"no quarter turns the right way",
       {0, 0},
       {3, 1},
       {1, 0},
       true,
       QuarterFault::straightLine,
       0},
      {"no offsets: no circle", {0, 0}, {3, 1}, {0, 0}, true, QuarterFault::straightLine, 0},
      {"half a circle is no quarter",
       {2, 0},
       {-2, 0},
       {2, 0},
       false,
       QuarterFault::straightLine,
       0},
      {"a centre that fits is no fault", {1, 0}, {0, 1}, {1, 0}, false, QuarterFault::none, 90},
  };
  for (const QuarterCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ArcReading arc = arcSegment(c.start, c.end, c.offset, c.clockwise, QuadrantMode::single);
    EXPECT_EQ(arc.fault, c.fault);
    EXPECT_EQ(arc.segment.to.x, c.end.x);
    EXPECT_EQ(arc.segment.to.y, c.end.y);
    EXPECT_NEAR(arc.segment.sweepDegrees, c.sweep, 1e-9);
    // The segment is the arc it draws: its centre as far from both ends.
    if (c.sweep != 0) {
      EXPECT_NEAR(std::hypot(c.start.x - arc.segment.centre.x, c.start.y - arc.segment.centre.y),
                  std::hypot(c.end.x - arc.segment.centre.x, c.end.y - arc.segment.centre.y), 1e-9);
    }
  }
}

}  // namespace
}  // namespace plotvex::exact
