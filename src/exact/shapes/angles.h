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

}  // namespace plotvex::exact
