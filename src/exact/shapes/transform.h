// Placing a shape: mirroring, rotation, scaling and moving, as Gerber applies them.
#pragma once

#include "exact/shapes/objects.h"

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
// A mirror reverses the sweep of arcs (two mirrors are a half turn and keep
// it); rotations add to the rotation of boxes, obrounds and pens, which one
// mirror negates first; sizes scale by the scale. Angles come back in
// [0, 360), and no number comes back as -0.
Shape transformed(const Shape& shape, const Transform& t);

// The transform that applies `first` and then `second`.
Transform combined(const Transform& first, const Transform& second);

// `p` turned counter-clockwise about the origin; quarter turns are exact, so
// (1, 0) turned by 90 is (0, 1), not (6e-17, 1).
Point rotated(Point p, double degrees);

// Whether every number of the shape is finite: parameters near the largest
// double ("1,1,1,1e308,1e308,30") can overflow while a shape is placed.
bool isFinite(const Shape& shape);

// An angle of a box, obround or pen brought into [0, 360): -90 is 270.
double normalisedDegrees(double degrees);

}  // namespace plotvex::exact
