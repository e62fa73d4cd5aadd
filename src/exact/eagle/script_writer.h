// Exact mode's script writer: placed objects in, EAGLE commands out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exact/eagle/contour_split.h"
#include "exact/eagle/script_numbers.h"
#include "exact/shapes/objects.h"

namespace plotvex::exact {

// The chord of a rectangle pen's step along an arc stays this close to it;
// each step is a polygon of its own.
inline constexpr double kArcStepErrorMm = 0.001;

struct WriterCounts {
  std::uint64_t objects = 0;
  // Shapes drawn close to, not exactly as, the file has them: a rectangle
  // pen along an arc, a curved outline cut by straight lines.
  std::uint64_t approximations = 0;
  // Outlines on a signal layer that still run over themselves.
  std::uint64_t contoursNotSplit = 0;
};

// Writes the commands between the unit setup and the closing lines of the
// script into text(), which the caller empties as it likes (text().clear()
// after writing it out). The unit setup leaves the wire layer current.
//
// On the signal layers 1 to 16 the editor takes wires and polygons as
// signals, and rectangles and circles as belonging to none: there every
// object is written as WIRE (strokes) and POLYGON (areas, and flashes as
// the outline of their pad), under the signal name it is given.
class ScriptWriter {
 public:
  ScriptWriter(int wireLayer, int padLayer);

  // The script's unit, from the file's first unit statement on; the unit
  // setup written before it leaves the wire layer current.
  void setUnit(Unit unit);
  // "TF.GenerationSoftware,KiCad" becomes "# TF.GenerationSoftware,KiCad".
  void comment(std::string_view text);
  // The object under the signal `signal` (a name as the editor takes it,
  // written in quotes; empty for none).
  void write(const Object& object, std::string_view signal = {});
  // The closing commands of the drawing: RATSNEST when signal polygons wait
  // for it.
  void finish();

  std::string& text() { return text_; }
  // The script's grid: fixed steps of its unit in a millimetre.
  double gridStepsPerMm() const { return unitsPerMm_ * script::kFixedSteps; }
  const WriterCounts& counts() const { return counts_; }

 private:
  void writeDisc(const Disc& disc);
  void writeRing(const Ring& ring);
  void writeBox(const Box& box);
  void writeObround(const Obround& obround);
  void writeArea(const Area& area);
  void writeStroke(const Stroke& stroke);
  void writeRoundStroke(const Stroke& stroke);
  void writeWideRoundStroke(const Stroke& stroke);
  void writeRectangleStroke(const Stroke& stroke);

  void useLayer(int layer);
  bool onSignalLayer() const;
  // A filled disc as the polygon of its outline: two half turns.
  void discPolygon(Point centre, double diameterMm);
  void circle(double widthMm, Point centre, Point rim);
  void filledDisc(Point centre, double diameterMm);
  void wire(double widthMm, const std::vector<script::Vertex>& points);
  // A straight outline in millimetres, moved inward by half the polygon width.
  // A `convex` outline (a pad's) needs no look for crossings.
  void polygon(const std::vector<Point>& outlineMm, bool convex = false);
  void polygon(const Path& contourMm, bool convex = false);
  void polygonOfCorners(std::vector<script::Vertex>& corners, bool convex);
  void emitPolygon(std::vector<script::Vertex>& corners, bool convex);
  void appendInsetPolygon(const std::vector<script::Vertex>& corners);
  void annulus(Point centre, double innerMm, double outerMm, double startDegrees,
               double sweepDegrees);
  void appendPathVertices(const Path& path, std::vector<script::Vertex>& out) const;
  script::FixedPoint fixedPoint(Point mm) const { return script::toFixedPoint(mm, unitsPerMm_); }

  int wireLayer_;
  int padLayer_;
  int layer_;
  double unitsPerMm_ = 1;
  double stepsPerClick_ = 1;
  double polygonWidth_ = 0;  // in script units
  bool polygonSettingsWritten_ = false;
  bool signalPolygonWritten_ = false;
  std::string_view signal_;  // the signal of the object being written
  std::string text_;
  WriterCounts counts_;
  std::vector<script::Vertex> scratch_;
};

}  // namespace plotvex::exact
