// The units of the script: how many script units a file unit is, and the editor's widest wire.
#pragma once

namespace plotvex {

// outputScale, script units per file unit: an inch file is written in mil, a
// millimetre file (and a file that declares no unit) in millimetre.
inline constexpr float kMilPerInch = 1000;
inline constexpr float kMillimetreScale = 1;
inline constexpr double kMillimetresPerInch = 25.4;

// The widest wire the editor accepts, 13 mm. It is compared with sizes as the
// file holds them, so an inch file compares inches with 13.
inline constexpr float kWidestWire = 13.0f;

}  // namespace plotvex
