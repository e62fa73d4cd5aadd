// Coordinate blocks and the format blocks %FS and %DF.
#include "gerber/coordinates.h"

#include "app/converter_state.h"

namespace plotvex {

void handleCoordinateBlock(ConverterState&) {}
void handleFormatStatement(ConverterState&) {}
void handleDfBlock(ConverterState&) {}

}  // namespace plotvex
