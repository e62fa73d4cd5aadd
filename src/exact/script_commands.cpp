// How each exact-mode command is spelled, and the corners of a polygon made
// ready for the editor's clicks.
#include "exact/script_commands.h"

#include <algorithm>

#include "exact/shape_outlines.h"

namespace plotvex::exact {

namespace {

// Points on one line of a long WIRE or POLYGON command.
constexpr std::size_t kPointsPerLine = 4;

bool isCurved(const Vertex& v) {
  return toFixed(v.curve) != 0;
}

// The points of a WIRE or POLYGON, each after the curve of the edge that
// arrives at it. The lines after the first begin with a blank and then a
// number or a point, so that none reads as a command.
void appendPoints(std::string& out, const std::vector<Vertex>& points, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex& v = points[i % points.size()];
    if (i > 0 && i % kPointsPerLine == 0) out.append(kLineEnd);
    out.push_back(' ');
    if (i > 0 && isCurved(v)) {
      appendScriptNumber(out, v.curve);
      out.push_back(' ');
    }
    appendPoint(out, v.at);
  }
}

bool before(FixedPoint a, FixedPoint b) {
  return a.x < b.x || (a.x == b.x && a.y < b.y);
}

}  // namespace

void appendCircle(std::string& out, double width, FixedPoint centre, FixedPoint rim) {
  out.append("CIRCLE ");
  appendScriptNumber(out, width);
  out.push_back(' ');
  appendPoint(out, centre);
  out.push_back(' ');
  appendPoint(out, rim);
  out.append(";").append(kLineEnd);
}

void appendRect(std::string& out, double rotationDegrees, FixedPoint a, FixedPoint b) {
  out.append("RECT ");
  if (toFixed(rotationDegrees) != 0) {
    out.push_back('R');
    appendScriptNumber(out, rotationDegrees);
    out.push_back(' ');
  }
  appendPoint(out, a);
  out.push_back(' ');
  appendPoint(out, b);
  out.append(";").append(kLineEnd);
}

void appendWire(std::string& out, double width, const std::vector<Vertex>& points) {
  out.append("WIRE ");
  appendScriptNumber(out, width);
  out.append(" ROUND");
  appendPoints(out, points, points.size());
  out.append(";").append(kLineEnd);
}

// The editor closes the outline back to the first corner; a curved closing
// edge is written out to the first corner again, with its curve.
void appendPolygon(std::string& out, double width, const std::vector<Vertex>& corners) {
  out.append("POLYGON ");
  appendScriptNumber(out, width);
  appendPoints(out, corners, isCurved(corners.front()) ? corners.size() + 1 : corners.size());
  out.append(";").append(kLineEnd);
}

void dropRepeatedPoints(std::vector<Vertex>& points) {
  auto kept = std::unique(points.begin(), points.end(),
                          [](const Vertex& a, const Vertex& b) { return a.at == b.at; });
  points.erase(kept, points.end());
}

void startAtALoneCorner(std::vector<Vertex>& corners) {
  if (corners.empty()) return;
  const FixedPoint first = corners.front().at;
  if (std::none_of(corners.begin() + 1, corners.end(),
                   [first](const Vertex& v) { return v.at == first; })) {
    return;
  }
  std::vector<FixedPoint> sorted;
  sorted.reserve(corners.size());
  for (const Vertex& v : corners) sorted.push_back(v.at);
  std::sort(sorted.begin(), sorted.end(), before);
  for (std::size_t k = 1; k < corners.size(); ++k) {
    const auto [from, to] = std::equal_range(sorted.begin(), sorted.end(), corners[k].at, before);
    if (to - from == 1) {
      std::rotate(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(k), corners.end());
      return;
    }
  }
}

void insetStraightCorners(std::vector<Vertex>& corners, double distance) {
  if (std::any_of(corners.begin(), corners.end(), isCurved)) return;
  Outline outline;
  outline.reserve(corners.size());
  for (const Vertex& v : corners) {
    outline.push_back(
        {static_cast<double>(v.at.x) / kFixedSteps, static_cast<double>(v.at.y) / kFixedSteps});
  }
  outline = insetOutline(outline, distance);
  for (std::size_t i = 0; i < corners.size(); ++i) {
    corners[i].at = {toFixed(outline[i].x), toFixed(outline[i].y)};
  }
  dropRepeatedPoints(corners);
  while (corners.size() > 1 && corners.back().at == corners.front().at) corners.pop_back();
}

}  // namespace plotvex::exact
