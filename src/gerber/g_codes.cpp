// G codes.
#include "gerber/g_codes.h"

#include "app/converter_state.h"

namespace plotvex {

void handleGCode(ConverterState&) {}

}  // namespace plotvex
