// Aperture macros: the %AM body, its arithmetic, and its primitives as shapes.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exact/objects.h"

namespace plotvex::exact {

struct MacroDefinition;  // the parsed statements of one %AM

struct MacroParse {
  std::shared_ptr<const MacroDefinition> definition;  // empty when refused
  std::vector<std::string> warnings;                  // statements skipped, with the reason
};

// Parses the body of "%AMTHERM*7,0,0,$1,$2,$3,45*%": the text after the
// name's "*" up to the closing "%", statements separated by "*".
MacroParse parseMacro(std::string_view body);

// One primitive as a shape in the macro's own coordinates and the file's
// units (the reader scales and places it). Exposure off is Polarity::clear.
struct MacroShape {
  Shape shape;
  Polarity polarity = Polarity::dark;
};

// Evaluates the macro with the %AD parameters ($1 is parameters[0]); a
// primitive that cannot be drawn (a bad parameter count, a negative
// diameter) is left out with a warning.
std::vector<MacroShape> expandMacro(const MacroDefinition& definition,
                                    std::span<const double> parameters,
                                    std::vector<std::string>& warnings);

// The standard apertures as shapes at the origin, in the file's units:
// "C,0.5X0.2" is a ring (a disc without hole), "R,1X0.5X0.3" a box with a
// clear disc (a round hole in a rectangle is drawn by cutting), "O" an
// obround, "P,1X6X15" an area of six corners, the first at 15 degrees.
// Returns false with a warning for a bad parameter list.
bool standardApertureShapes(char shape, std::span<const double> parameters,
                            std::vector<MacroShape>& shapes, std::string& warning);

}  // namespace plotvex::exact
