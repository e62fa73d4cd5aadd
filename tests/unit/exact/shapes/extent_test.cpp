// The extent of shapes: the box round what they draw, arcs taken point by point.
#include "exact/shapes/extent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace plotvex::exact {
namespace {

Extent ofArc(double sweepDegrees) {
  Stroke arc{{{1, 0}, {{{0, 1}, sweepDegrees, {0, 0}}}}, Pen{Pen::Kind::circle, 0.2, 0.2, 0}};
  Extent e;
  extend(e, arc);
  return e;
}

TEST(Extent, AQuarterArcReachesItsEndsWithThePen) {
  const Extent e = ofArc(90);
  EXPECT_NEAR(e.left, -0.1, 1e-9);
  EXPECT_NEAR(e.bottom, -0.1, 1e-9);
  EXPECT_NEAR(e.right, 1.1, 1e-9);
  EXPECT_NEAR(e.top, 1.1, 1e-9);
}

TEST(Extent, ASweepBeyondATurnOrOfNoNumberTakesBoundedSteps) {
  // The count of steps is bounded before it becomes an int; the ends are
  // in the box whatever the sweep.
  for (double sweep : {1e300, -1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
    const Extent e = ofArc(sweep);
    EXPECT_LE(e.left, -0.1 + 1e-9) << sweep;
    EXPECT_LE(e.bottom, -0.1 + 1e-9) << sweep;
    EXPECT_GE(e.right, 1.1 - 1e-9) << sweep;
    EXPECT_GE(e.top, 1.1 - 1e-9) << sweep;
  }
}

}  // namespace
}  // namespace plotvex::exact
