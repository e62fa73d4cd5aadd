// Placing a shape: mirroring, rotation, scaling and moving, as Gerber applies them.
#pragma once

#include "exact/objects.h"

namespace plotvex::exact {

// Applied in this order: mirror (about the origin), rotate (counter-clockwise,
// about the origin), scale, then move by offset. Used for aperture shapes
// (flash position, %LM %LR %LS), macro primitives, and the image transforms.
struct Transform {
  bool mirrorX = false;  // x becomes -x
  bool mirrorY = false;  // y becomes -y
  double rotationDegrees = 0;
  double scale = 1;
  Point offset;
};

Point transformed(Point p, const Transform& t);
// A mirror reverses the sweep of arcs; rotations add to the rotation of
// boxes, obrounds and rectangle pens.
Shape transformed(const Shape& shape, const Transform& t);

// The transform that applies `first` and then `second`.
Transform combined(const Transform& first, const Transform& second);

}  // namespace plotvex::exact
