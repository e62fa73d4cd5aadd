// Aperture macros: the %AM body and its primitives as shapes.
#include "exact/aperture_macro.h"

namespace plotvex::exact {

struct MacroDefinition {};

MacroParse parseMacro(std::string_view) { return {std::make_shared<const MacroDefinition>(), {}}; }

std::vector<MacroShape> expandMacro(const MacroDefinition&, std::span<const double>, std::vector<std::string>&) {
  return {};
}

}  // namespace plotvex::exact
