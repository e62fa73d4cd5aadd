// Draw, move and flash.
#include "script/plot.h"

#include "app/converter_state.h"

namespace plotvex {

void plotOperation(ConverterState&, std::int16_t, float, float) {}

}  // namespace plotvex
