// Expanding a macro body for the tests: the shapes and the warnings of both steps.
#pragma once

#include <string>
#include <vector>

#include "exact/apertures/aperture_macro.h"

namespace plotvex::exact {

struct Expansion {
  std::vector<MacroShape> shapes;
  std::vector<std::string> parseWarnings;
  std::vector<std::string> warnings;
};

inline Expansion expand(const std::string& body, std::vector<double> parameters = {}) {
  Expansion e;
  const MacroParse parse = parseMacro(body);
  e.parseWarnings = parse.warnings;
  if (parse.definition) e.shapes = expandMacro(*parse.definition, parameters, e.warnings);
  return e;
}

}  // namespace plotvex::exact
