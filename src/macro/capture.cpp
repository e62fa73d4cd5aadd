// Macro capture.
#include "macro/capture.h"

#include "app/converter_state.h"

namespace plotvex {

void captureMacro(ConverterState&, const std::string&, const std::string&) {}
std::string readMacroField(ConverterState&) { return {}; }
void writePolygonVertices(ConverterState&, int, double, double) {}
std::pair<float, float> polarPoint(double, double) { return {0, 0}; }

}  // namespace plotvex
