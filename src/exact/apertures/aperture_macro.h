// Aperture macros: the %AM body, its arithmetic, and its primitives as shapes.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exact/shapes/objects.h"

namespace plotvex::exact {

struct MacroDefinition;  // the parsed statements of one %AM

struct MacroParse {
  // Always set: a bad statement is skipped, not the macro ("%AMX*9,1*%" is a
  // macro that draws nothing, and a warning).
  std::shared_ptr<const MacroDefinition> definition;
  std::vector<std::string> warnings;  // statements skipped, with the reason
};

// Parses the body of "%AMTHERM*7,0,0,$1,$2,$3,45*%": the text after the
// name's "*" up to the closing "%", statements separated by "*". Blanks and
// line breaks anywhere in it are ignored; an empty statement is skipped.
// "0 any text" is a comment; "$4=$1x2" defines $4 for the statements after
// it; an unknown primitive or an expression that cannot be read is a
// warning: "macro statement "9,1,2": unknown primitive 9; skipped".
MacroParse parseMacro(std::string_view body);

// One primitive as a shape in the macro's own coordinates and the file's
// units (the reader scales and places it). Exposure off is Polarity::clear.
struct MacroShape {
  Shape shape;
  Polarity polarity = Polarity::dark;
};

// Evaluates the macro with the %AD parameters ($1 is parameters[0]; a
// variable never set is 0); a primitive that cannot be drawn (a bad
// parameter count, a negative diameter, a division by zero, a value too
// large to be a number) is left out with a warning. Shapes of no area (a
// zero diameter, a line of length 0) are left out quietly. Exposure 1 is
// dark and 0 clear; any other value is drawn dark with a warning. Moire and
// thermal are always dark; a thermal is four areas, one per ring sector,
// whose edges on the circles are arcs; a moire is rings (its centre a disc
// when the last ring closes) and two boxes for the cross hair.
std::vector<MacroShape> expandMacro(const MacroDefinition& definition,
                                    std::span<const double> parameters,
                                    std::vector<std::string>& warnings);

// The standard apertures as shapes at the origin, in the file's units:
// "C,0.5" is a disc and "C,0.5X0.2" a ring, "R,1X0.5X0.3" a box with a
// clear disc (a round hole in a rectangle is drawn by cutting), "O" an
// obround, "P,1X6X15" an area of six corners, the first at 15 degrees.
// A hole of size 0 is no hole; "R,1X0.5X0.3X0.2" has the old rectangular
// hole, a clear box. Returns false with a warning for a bad parameter list
// (a wrong count, a negative size, a polygon of fewer than 3 vertices); a
// hole that does not fit inside is left out with a warning, returning true.
bool standardApertureShapes(char shape, std::span<const double> parameters,
                            std::vector<MacroShape>& shapes, std::string& warning);

}  // namespace plotvex::exact
