// Parameter blocks: dispatch by their code, and the codes handled here (%LN, %SR, %IP, ...).
#pragma once

namespace plotvex {

struct ConverterState;

// A block beginning with "%" or "*" (state.block).
void handleParameterBlock(ConverterState& state);
// Removes trailing characters above "9" from state.macroName.
void stripTrailingNonDigits(ConverterState& state);

}  // namespace plotvex
