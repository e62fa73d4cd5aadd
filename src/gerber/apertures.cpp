// Aperture definitions.
#include "gerber/apertures.h"

#include "app/converter_state.h"

namespace plotvex {

void defineAperture(ConverterState&) {}
float checkApertureSize(ConverterState&, float size, std::int16_t) { return size; }

}  // namespace plotvex
