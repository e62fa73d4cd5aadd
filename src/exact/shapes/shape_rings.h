// Every shape as closed outlines on an integer grid: what is cut when shapes
// are taken out of each other.
#pragma once

#include <vector>

#include "exact/shapes/objects.h"
#include "exact/shapes/polygon_ops.h"

namespace plotvex::exact {

// The grid the outlines lie on, and how closely straight steps follow a curve.
struct RingGrid {
  double stepsPerMm = 1;
  // The farthest a step may lie from its arc, in millimetres.
  double chordErrorMm = 0.001;
};

GridPoint onGrid(Point mm, const RingGrid& grid);
Point offGrid(GridPoint p, const RingGrid& grid);

// Appends outlines whose non-zero fill is the shape's area, each running
// counter-clockwise (the outlines of a ring's hole clockwise). A shape of no
// area (a hairline stroke, a zero size) adds none. Curves become straight
// steps.
void appendRings(const Shape& shape, const RingGrid& grid, std::vector<GridRing>& rings);

// The points a path runs through, on the grid, its arcs in straight steps;
// a point equal to the one before it is left out. The centre line a round
// pen strokes.
void appendPathPoints(const Path& path, const RingGrid& grid, GridRing& points);

// Whether the shape's outline follows a curve with straight steps.
bool hasCurves(const Shape& shape);

// A ring as a closed straight path in millimetres.
Path pathOf(const GridRing& ring, const RingGrid& grid);

}  // namespace plotvex::exact
