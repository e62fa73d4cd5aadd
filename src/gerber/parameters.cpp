// Parameter blocks.
#include "gerber/parameters.h"

#include "app/converter_state.h"

namespace plotvex {

void handleParameterBlock(ConverterState&) {}
void stripTrailingNonDigits(ConverterState&) {}

}  // namespace plotvex
