// Outlines that run over themselves (a cut-in to a hole, a crossing), split into polygons that do
// not.
#pragma once

#include <cstdint>
#include <vector>

#include "exact/eagle/script_numbers.h"
#include "exact/shapes/objects.h"

namespace plotvex::exact::script {

// One corner of a polygon or one point of a wire: where it lies and the
// curve, in degrees, of the edge that arrives at it (0: straight). In a
// closed outline the edge from the last corner arrives at the first.
struct Vertex {
  FixedPoint at;
  double curve = 0;
};

// The area inside a closed outline, its curved edges' segments included, in
// square script units; positive when it runs counter-clockwise.
double outlineArea(const std::vector<Vertex>& corners);

// True when a corner lies on another one of the same closed outline.
bool hasRepeatedCorner(const std::vector<Vertex>& corners);

// True when the outline, its curved edges in straight steps, neither
// crosses nor touches itself.
bool isSimpleOutline(const std::vector<Vertex>& corners);

struct SplitResult {
  std::vector<std::vector<Vertex>> pieces;  // closed outlines, none touching itself
  std::uint64_t approximations = 0;         // curved outlines drawn with straight steps
  std::uint64_t notSplit = 0;               // outlines left as they were
};

// The outline cut at every point where it meets itself into loops; the
// area it fills is where those loops wind round a point other than zero
// times (a hole reached by a cut-in runs the other way round and is left
// out), and that area is cut through every hole so that no piece has one.
// Curved edges become straight steps.
SplitResult splitContour(const std::vector<Vertex>& corners);

}  // namespace plotvex::exact::script
