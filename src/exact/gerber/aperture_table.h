// The apertures of %AD and the macros of %AM, kept as shapes in millimetres for flashes and pens.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exact/apertures/aperture_macro.h"
#include "exact/shapes/objects.h"

namespace plotvex::exact {

struct Aperture {
  ApertureInfo info;
  // What a flash draws, about the flash point, in millimetres.
  std::vector<MacroShape> shapes;
  // What a draw is stroked with. Only circles and rectangles stroke
  // exactly; the others get a round pen of their smallest size.
  Pen pen;
  bool strokesExactly = true;
  // A block aperture (%AB): the objects of its block, about the flash point.
  std::shared_ptr<const std::vector<Object>> block;
};

struct ApertureTable {
  std::unordered_map<int, Aperture> apertures;
  std::unordered_map<std::string, std::shared_ptr<const MacroDefinition>> macros;
};

// The lowest D-code an aperture may have; D01 to D03 are operations.
constexpr int firstApertureCode = 10;

// "%ADD10C,0.5X0.2*%" as "D10C,0.5X0.2": the aperture, or empty with a
// warning. Sizes are in the file's units, which millimetresPerUnit converts.
std::unique_ptr<Aperture> defineAperture(std::string_view text, const ApertureTable& table,
                                         double millimetresPerUnit,
                                         std::vector<std::string>& warnings);

// "%AMTHERM*7,0,0,$1,$2,$3,45*%" as "THERM*7,0,0,$1,$2,$3,45*": keeps the
// macro under its name; warnings name the statements left out.
void defineMacro(std::string_view text, ApertureTable& table, std::vector<std::string>& warnings);

}  // namespace plotvex::exact
