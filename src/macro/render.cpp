// Macro rendering.
#include "macro/render.h"

#include "app/converter_state.h"

namespace plotvex {

void renderMacroFlash(ConverterState&, const std::string&, float, float) {}

}  // namespace plotvex
