// The primitives of aperture macros, each turned into shapes from its worked-out parameters.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "exact/apertures/aperture_macro.h"

namespace plotvex::exact {

// 1 circle, 2 and 20 vector line, 21 centre line, 22 lower-left line,
// 4 outline, 5 polygon, 6 moire, 7 thermal (0, the comment, is not drawn).
bool isMacroPrimitive(int code);

// Appends the shapes of primitive `code` ("21,1,2,1,0,0,30" gives code 21
// and the values 1, 2, 1, 0, 0, 30), in the macro's coordinates with its
// rotation about the macro origin applied. A primitive that cannot be drawn
// adds nothing and a problem ("centre line takes 5 or 6 parameters, has 3;
// left out"); one drawn in a way the file may not mean adds its shapes and a
// problem too ("exposure 2 is neither 0 nor 1; drawn as on").
void appendPrimitiveShapes(int code, std::span<const double> values, std::vector<MacroShape>& out,
                           std::vector<std::string>& problems);

// A value for a message: 0.5, 12, 1e+300.
std::string numberText(double value);

// The largest polygon read: "5,1,16,0,0,1,0" (16 corners) is drawn although
// the format asks for 3 to 12, since a reader of the picture would expect it.
inline constexpr int kMostPolygonVertices = 1000;

}  // namespace plotvex::exact
