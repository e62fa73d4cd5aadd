// G codes: the dispatch table, G01 plotting, G04 comments, G54 selection, the stops.
#pragma once

namespace plotvex {

struct ConverterState;

// A block beginning with "G" (state.block).
void handleGCode(ConverterState& state);

}  // namespace plotvex
