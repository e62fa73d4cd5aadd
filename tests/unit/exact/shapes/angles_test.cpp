// The step rule of arcs: how many straight steps follow an arc, whatever its numbers.
#include "exact/shapes/angles.h"

#include <gtest/gtest.h>

#include <limits>

namespace plotvex::exact {
namespace {

constexpr int kMost = 4096;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

TEST(ArcSteps, CountIsTheSweepOverTheStepRoundedUpWithinItsBounds) {
  struct Case {
    double sweep, step;
    int steps;
  };
  for (const Case& c : {Case{90, 10, 9}, Case{-90, 10, 9}, Case{91, 10, 10}, Case{0, 10, 1},
                        Case{0.001, 10, 1}, Case{360, 0.01, kMost}}) {
    EXPECT_EQ(arcStepCount(c.sweep, c.step, kMost), c.steps) << c.sweep << " by " << c.step;
  }
}

TEST(ArcSteps, RadiusBeyondTheRuleTakesTheMostStepsNotAnOverflow) {
  // So large a radius that 1 - error / radius is 1: the rule leaves no turn.
  const double step = chordStepDegrees(1e30, 0.0001, 90);
  EXPECT_EQ(step, 0);
  EXPECT_EQ(arcStepCount(45, step, kMost), kMost);
  EXPECT_EQ(arcStepCount(kInfinity, 10, kMost), kMost);
}

TEST(ArcSteps, SweepThatIsNotANumberTakesOneStep) {
  EXPECT_EQ(arcStepCount(kNotANumber, 10, kMost), 1);
  EXPECT_EQ(arcStepCount(0, 0, kMost), 1);  // no sweep over no step
}

}  // namespace
}  // namespace plotvex::exact
