// Arcs: the centre and sweep chosen in single-quadrant, multi-quadrant and unstated mode.
#include "exact/gerber/arc_interpretation.h"

#include <gtest/gtest.h>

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
    const Segment arc = arcSegment(c.start, c.end, c.offset, c.clockwise, c.mode);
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
  const Segment arc = arcSegment({4, 0}, {0, 2}, {-4, 0}, false, QuadrantMode::multi);
  EXPECT_NEAR(arc.centre.x, 0, 1e-12);
  EXPECT_NEAR(arc.centre.y, 0, 1e-12);
  EXPECT_NEAR(arc.sweepDegrees, 90, 1e-9);
  EXPECT_NEAR(arc.to.x, 0, 1e-12);
  EXPECT_NEAR(arc.to.y, 4, 1e-12);
  // Ends within a hundredth of the radius are rounding: the arc ends at the end.
  const Segment rounded = arcSegment({4, 0}, {0, 4.02}, {-4, 0}, false, QuadrantMode::multi);
  EXPECT_NEAR(rounded.to.y, 4.02, 1e-12);
}

TEST(ReaderArcGeometry, SingleQuadrantWithEqualEndsIsNoArc) {
  const Segment arc = arcSegment({3, 4}, {3, 4}, {1, 1}, false, QuadrantMode::single);
  EXPECT_EQ(arc.sweepDegrees, 0);
}

TEST(ReaderArcGeometry, SingleQuadrantFallsBackToSignedOffsetsWhenNoQuarterFits) {
  // Half a circle cannot be a single-quadrant arc; the writer meant (I,J) with signs.
  const Segment arc = arcSegment({2, 0}, {-2, 0}, {-2, 0}, false, QuadrantMode::single);
  EXPECT_NEAR(arc.centre.x, 0, 1e-12);
  EXPECT_NEAR(arc.sweepDegrees, 180, 1e-9);
}

}  // namespace
}  // namespace plotvex::exact
