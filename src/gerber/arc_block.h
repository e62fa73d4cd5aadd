// The arc block of G02 and G03, read into the values the arc writer takes.
#pragma once

#include "script/arcs.h"

namespace plotvex {

// "G02X100Y200I50J0D01*" carries its own arc; after "G02*" the arc is the next
// block that is not empty, and at the end of the file an empty one. Leaves the
// arc block in state.block.
ArcBlock readArcBlock(ConverterState& state);

}  // namespace plotvex
