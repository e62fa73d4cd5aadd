// Drawing a macro flash from its macro file, record by record.
#pragma once

#include <string>

namespace plotvex {

struct ConverterState;

void renderMacroFlash(ConverterState& state, const std::string& fileName, float x, float y);

}  // namespace plotvex
