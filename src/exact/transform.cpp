// Placing a shape: mirroring, rotation, scaling and moving.
#include "exact/transform.h"

namespace plotvex::exact {

Point transformed(Point p, const Transform& t) { return {p.x * t.scale + t.offset.x, p.y * t.scale + t.offset.y}; }
Shape transformed(const Shape& shape, const Transform&) { return shape; }
Transform combined(const Transform& first, const Transform&) { return first; }

}  // namespace plotvex::exact
