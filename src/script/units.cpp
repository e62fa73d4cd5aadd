// Unit setups.
#include "script/units.h"

#include "app/converter_state.h"

namespace plotvex {

void setInchUnits(ConverterState&) {}
void setMillimetreUnits(ConverterState&) {}

}  // namespace plotvex
