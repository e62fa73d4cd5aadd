// An aperture's own area: its holes and exposure-off parts cut out of it
// once, where it is defined, so that a flash only places that area.
#pragma once

#include <vector>

#include "exact/apertures/aperture_macro.h"

namespace plotvex::exact {

// The shapes of an aperture (in millimetres, about the flash point) as the
// area they expose: every clear shape takes away what the dark shapes before
// it cover, and covers nothing of what lies under the flash. Shapes without
// a clear one come back as they are; otherwise the area comes back as one
// dark Area of pieces without holes, its curves in straight steps.
std::vector<MacroShape> exposedArea(std::vector<MacroShape> shapes);

}  // namespace plotvex::exact
