// The holes and slots of a board, as the drill readers hand them to the writer.
#pragma once

#include <cstdint>

#include "exact/shapes/objects.h"

namespace plotvex::exact {

enum class Plating : std::uint8_t { plated, nonPlated };

// One drill hit, or a slot (G85, or a routed path between M15 and M16/M17)
// from `at` to `to`. Millimetres, like every object.
struct Drill {
  enum class Kind : std::uint8_t { hit, slot };
  Kind kind = Kind::hit;
  Point at;
  Point to;  // slots only
  double diameter = 0;
  Plating plating = Plating::plated;
  int tool = 0;
  std::uint64_t line = 0;
};

}  // namespace plotvex::exact
