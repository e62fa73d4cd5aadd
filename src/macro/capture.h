// Capturing an %AM definition, field by field from the Gerber file, into its macro file.
#pragma once

#include <string>
#include <utility>

namespace plotvex {

struct ConverterState;

void captureMacro(ConverterState& state, const std::string& macroName,
                  const std::string& headerKeyword);
std::string readMacroField(ConverterState& state);
void writePolygonVertices(ConverterState& state, int vertexCount, double radius, double rotation);
std::pair<float, float> polarPoint(double angleDegrees, double radius);

}  // namespace plotvex
