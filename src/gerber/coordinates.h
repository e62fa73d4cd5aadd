// Coordinate blocks (X/Y fields, modal values) and the format blocks %FS and %DF.
#pragma once

namespace plotvex {

struct ConverterState;

// A block beginning with "X" or "Y" (state.block).
void handleCoordinateBlock(ConverterState& state);
// "%FS..." (state.block): zero omission notes and the divisors.
void handleFormatStatement(ConverterState& state);
// "%DF..." (state.block): screen notes and the exponent.
void handleDfBlock(ConverterState& state);

}  // namespace plotvex
