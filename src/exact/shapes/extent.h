// The extent of the image, for %IJ: the box round every object drawn, and where justification moves
// it.
#pragma once

#include <limits>

#include "exact/shapes/objects.h"

namespace plotvex::exact {

// A box in millimetres that grows with each shape; empty until the first.
struct Extent {
  double left = std::numeric_limits<double>::infinity();
  double bottom = std::numeric_limits<double>::infinity();
  double right = -std::numeric_limits<double>::infinity();
  double top = -std::numeric_limits<double>::infinity();
  bool empty() const { return left > right; }
};

// Grows the box by the shape with its pen or aperture size: a round pen of
// 0.05 along (-1 0) to (1 0) reaches from -1.025 to 1.025.
void extend(Extent& extent, const Shape& shape);

// The move that places the box as the justification says: "%IJB.5*%" puts
// its left edge on 0 and its lower edge at 0.5.
Point justifiedShift(const Extent& extent, const Justification& justification);

}  // namespace plotvex::exact
