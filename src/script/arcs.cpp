// Arcs.
#include "script/arcs.h"

#include "app/converter_state.h"

namespace plotvex {

void writeClockwiseArc(ConverterState&) {}
void writeCounterClockwiseArc(ConverterState&) {}

}  // namespace plotvex
