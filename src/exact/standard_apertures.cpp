// The standard apertures C, R, O and P as shapes at the origin.
#include "exact/aperture_macro.h"

namespace plotvex::exact {

bool standardApertureShapes(char, std::span<const double>, std::vector<MacroShape>&, std::string& warning) {
  warning = "not yet";
  return false;
}

}  // namespace plotvex::exact
