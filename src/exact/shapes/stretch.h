// A scale of its own for each axis ("%SFA2B1*%"), and what becomes of each shape under it.
#pragma once

#include "exact/shapes/objects.h"

namespace plotvex::exact {

// x becomes x * x-factor and y becomes y * y-factor; both above 0.
struct Stretch {
  double x = 1;
  double y = 1;
};

struct Stretched {
  Shape shape;
  // Something the stretch makes that no shape holds was come near: a round
  // pen kept round, or a curve drawn in straight steps.
  bool approximated = false;
};

// The shape as the stretched image has it, as far as the shapes can hold it:
// - every point goes where the stretch puts it: flash centres, path points,
//   corners; a box along the axes keeps its kind, its width and height
//   scaled by the factor of the axis each lies along, and a turned box
//   becomes the parallelogram it is (an area);
// - a circle stretched is an ellipse, which no shape holds: discs and
//   obrounds become areas of their stretched outlines, and arcs, of paths
//   and of contours, runs of lines, in straight steps no farther than
//   maxError from the true curve (or of a degree each, where that takes
//   more than 360 a turn);
// - a pen has one size in every direction: a round pen keeps its round
//   ends, with its width scaled by sqrt(x * y), the factor whose error is
//   the same share both ways along the axes (a line along x is drawn
//   sqrt(x / y) too wide where x > y, one along y as much too narrow); a
//   ring becomes the stroke of such a pen along its middle ellipse; a
//   rectangle pen along the axes scales exactly, a turned one by sqrt(x * y);
// - a disc, ring, obround or arc that scaled by sqrt(x * y) about its
//   stretched centre lies within maxError of the stretched image stays what
//   it was, so scaled: factors a hair apart leave pads and arcs round.
Stretched stretched(const Shape& shape, Stretch stretch, double maxError);

// How many segments `stretched` makes of a path's segment that starts at
// `from`: 1 for a line or an arc that stays round, else the arc's steps.
int stretchedSegments(Point from, const Segment& segment, Stretch stretch, double maxError);

}  // namespace plotvex::exact
