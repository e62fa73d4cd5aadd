// Aperture definitions (%AD) into the aperture table, with the size check.
#pragma once

#include <cstdint>

namespace plotvex {

struct ConverterState;

// "%AD..." (state.block).
void defineAperture(ConverterState& state);
// Returns size; a size above 13 first shows the warning naming PLVNOTES.SCR.
float checkApertureSize(ConverterState& state, float size, std::int16_t dCode);

}  // namespace plotvex
