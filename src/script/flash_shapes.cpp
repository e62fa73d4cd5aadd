// Flash shapes.
#include "script/flash_shapes.h"

#include "app/converter_state.h"

namespace plotvex {

void flashAperture(ConverterState&, float, float) {}

}  // namespace plotvex
