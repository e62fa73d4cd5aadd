// Angles as exact mode counts them: degrees, counter-clockwise, and the one
// rule by which an arc is followed in straight steps.
#pragma once

#include <cmath>
#include <numbers>

namespace plotvex::exact {

inline constexpr double kFullTurn = 360;
inline constexpr double kHalfTurn = 180;
inline constexpr double kQuarterTurn = 90;
inline constexpr double kDegreesPerRadian = kHalfTurn / std::numbers::pi;
inline constexpr double kRadiansPerDegree = std::numbers::pi / kHalfTurn;

// The largest turn, in degrees, of one straight step along a circle of this
// radius that stays within maxError of it; `largest` where any step would.
inline double chordStepDegrees(double radius, double maxError, double largest) {
  if (radius <= maxError) return largest;
  return std::fmin(largest, 2 * std::acos(1 - maxError / radius) * kDegreesPerRadian);
}

// How many straight steps of at most stepDegrees follow an arc of
// sweepDegrees: from 1 to `most`. A radius so large that the rule above
// leaves no turn at all (the count is infinite) takes `most`; a sweep that is
// not a number takes 1. The count is bounded before it becomes an int.
inline int arcStepCount(double sweepDegrees, double stepDegrees, int most) {
  const double steps = std::ceil(std::abs(sweepDegrees) / stepDegrees);
  if (!(steps >= 1)) return 1;
  return steps >= most ? most : static_cast<int>(steps);
}

}  // namespace plotvex::exact
