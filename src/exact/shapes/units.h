// The lengths of the units files and scripts are written in, in millimetres:
// exact mode works in millimetres throughout.
#pragma once

namespace plotvex::exact {

inline constexpr double kMmPerInch = 25.4;
inline constexpr double kMmPerMil = kMmPerInch / 1000;

}  // namespace plotvex::exact
