// How each exact-mode command is spelled, and polygon corners made ready for the editor.
#include "exact/eagle/script_commands.h"

#include <algorithm>
#include <cmath>

#include "exact/shapes/outlines.h"

namespace plotvex::exact::script {

namespace {

// Points on one line of a long WIRE or POLYGON command.
constexpr std::size_t kPointsPerLine = 4;
// Room for a command word with its blank, or the ";" and line end.
constexpr std::size_t kWordRoom = 16;
// Room for one point of a WIRE or POLYGON: a line end, a blank, a curve and the point.
constexpr std::size_t kVertexRoom = kWordRoom + kLongestFixedText + kLongestPointText;

bool isCurved(const Vertex& v) {
  return toFixed(v.curve) != 0;
}

char* put(char* at, std::string_view text) {
  return std::copy(text.begin(), text.end(), at);
}

// A command is written in place at the end of the text: room for its
// longest form is made once, and the text is cut back to what it took.
char* roomFor(std::string& out, std::size_t length) {
  const std::size_t size = out.size();
  out.resize(size + length);
  return out.data() + size;
}

// The signal name after the command word, "'GND' ", in single quotes with
// each "'" and "\\" doubled, as the editor's script language asks; nothing
// for none. The room it takes at most: every byte doubled, the quotes and
// the blank.
std::size_t signalRoom(std::string_view signal) {
  return 2 * signal.size() + 3;
}

char* putQuoted(char* at, std::string_view name) {
  *at++ = '\'';
  for (const char c : name) {
    if (c == '\'' || c == '\\') *at++ = c;
    *at++ = c;
  }
  *at++ = '\'';
  return at;
}

char* putSignal(char* at, std::string_view signal) {
  if (signal.empty()) return at;
  at = putQuoted(at, signal);
  *at++ = ' ';
  return at;
}

void endCommand(std::string& out, char* at) {
  at = put(at, ";");
  at = put(at, kLineEnd);
  out.resize(static_cast<std::size_t>(at - out.data()));
}

// The points of a WIRE or POLYGON, each after the curve of the edge that
// arrives at it. The lines after the first begin with a blank and then a
// number or a point, so that none reads as a command.
char* writePoints(char* at, const std::vector<Vertex>& points, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex& v = points[i % points.size()];
    if (i > 0 && i % kPointsPerLine == 0) at = put(at, kLineEnd);
    *at++ = ' ';
    if (i > 0) {
      if (const Fixed curve = toFixed(v.curve); curve != 0) {
        if (curve > 0) *at++ = '+';
        at = writeFixed(at, curve);
        *at++ = ' ';
      }
    }
    at = writePoint(at, v.at);
  }
  return at;
}

bool before(FixedPoint a, FixedPoint b) {
  return a.x < b.x || (a.x == b.x && a.y < b.y);
}

}  // namespace

void appendQuotedName(std::string& out, std::string_view name) {
  char* at = putQuoted(roomFor(out, signalRoom(name)), name);
  out.resize(static_cast<std::size_t>(at - out.data()));
}

void appendCircle(std::string& out, double width, FixedPoint centre, FixedPoint rim) {
  char* at = roomFor(out, 3 * kWordRoom + kLongestFixedText + 2 * kLongestPointText);
  at = put(at, "CIRCLE ");
  at = writeFixed(at, toFixed(width));
  *at++ = ' ';
  at = writePoint(at, centre);
  *at++ = ' ';
  at = writePoint(at, rim);
  endCommand(out, at);
}

void appendRect(std::string& out, double rotationDegrees, FixedPoint a, FixedPoint b) {
  char* at = roomFor(out, 3 * kWordRoom + kLongestFixedText + 2 * kLongestPointText);
  at = put(at, "RECT ");
  if (const Fixed rotation = toFixed(rotationDegrees); rotation != 0) {
    *at++ = 'R';
    at = writeFixed(at, rotation);
    *at++ = ' ';
  }
  at = writePoint(at, a);
  *at++ = ' ';
  at = writePoint(at, b);
  endCommand(out, at);
}

void appendWire(std::string& out, std::string_view signal, double width,
                const std::vector<Vertex>& points) {
  char* at = roomFor(
      out, 3 * kWordRoom + signalRoom(signal) + kLongestFixedText + points.size() * kVertexRoom);
  at = put(at, "WIRE ");
  at = putSignal(at, signal);
  at = writeFixed(at, toFixed(width));
  at = put(at, " ROUND");
  at = writePoints(at, points, points.size());
  endCommand(out, at);
}

// The outline is written out to the first corner again, with the curve of
// its closing edge: the editor closes a polygon where a point repeats the
// first, and leaves unsaid what ";" does to an open one.
void appendPolygon(std::string& out, std::string_view signal, double width,
                   const std::vector<Vertex>& corners) {
  const std::size_t count = corners.size() + 1;
  char* at =
      roomFor(out, 2 * kWordRoom + signalRoom(signal) + kLongestFixedText + count * kVertexRoom);
  at = put(at, "POLYGON ");
  at = putSignal(at, signal);
  at = writeFixed(at, toFixed(width));
  at = writePoints(at, corners, count);
  endCommand(out, at);
}

void splitCurvedEdgesOfTwoCorners(std::vector<Vertex>& corners) {
  if (corners.size() != 2) return;
  std::vector<Vertex> more;
  for (std::size_t i = 0; i < 2; ++i) {
    const Vertex& v = corners[i];
    if (isCurved(v)) {
      const Point a = toScriptPoint(corners[1 - i].at), b = toScriptPoint(v.at);
      const Point middle = turned(a, arcCentre(a, b, v.curve), v.curve / 2);
      more.push_back({{toFixed(middle.x), toFixed(middle.y)}, v.curve / 2});
      more.push_back({v.at, v.curve / 2});
    } else {
      more.push_back(v);
    }
  }
  corners = std::move(more);
}

void dropRepeatedPoints(std::vector<Vertex>& points) {
  auto kept = std::unique(points.begin(), points.end(),
                          [](const Vertex& a, const Vertex& b) { return a.at == b.at; });
  points.erase(kept, points.end());
}

double fixedStepsPerClick(Unit unit) {
  constexpr double kClickMm = 0.0001;
  return kClickMm * scriptUnitsPerMillimetre(unit) * kFixedSteps;
}

bool onOneClick(FixedPoint a, FixedPoint b, double stepsPerClick) {
  return std::abs(static_cast<double>(a.x - b.x)) < stepsPerClick &&
         std::abs(static_cast<double>(a.y - b.y)) < stepsPerClick;
}

void dropPointsOnOneClick(std::vector<Vertex>& points, double stepsPerClick) {
  auto kept =
      std::unique(points.begin(), points.end(), [stepsPerClick](const Vertex& a, const Vertex& b) {
        return onOneClick(a.at, b.at, stepsPerClick);
      });
  points.erase(kept, points.end());
}

void dropCornersOnOneClick(std::vector<Vertex>& corners, double stepsPerClick) {
  dropPointsOnOneClick(corners, stepsPerClick);
  while (corners.size() > 1 && onOneClick(corners.back().at, corners.front().at, stepsPerClick)) {
    corners.pop_back();
  }
}

// Corners are compared on a grid of clicks: two in one cell of it, or in
// neighbouring cells, may be one point to the editor.
void startAtALoneCorner(std::vector<Vertex>& corners, double stepsPerClick) {
  if (corners.empty()) return;
  const FixedPoint first = corners.front().at;
  const auto onFirst = [&](const Vertex& v) { return onOneClick(v.at, first, stepsPerClick); };
  if (std::none_of(corners.begin() + 1, corners.end(), onFirst)) return;
  const auto cell = [stepsPerClick](FixedPoint p) {
    return FixedPoint{static_cast<Fixed>(std::floor(static_cast<double>(p.x) / stepsPerClick)),
                      static_cast<Fixed>(std::floor(static_cast<double>(p.y) / stepsPerClick))};
  };
  std::vector<FixedPoint> sorted;
  sorted.reserve(corners.size());
  for (const Vertex& v : corners) sorted.push_back(cell(v.at));
  std::sort(sorted.begin(), sorted.end(), before);
  const auto countIn = [&](FixedPoint c) {
    const auto [from, to] = std::equal_range(sorted.begin(), sorted.end(), c, before);
    return to - from;
  };
  for (std::size_t k = 1; k < corners.size(); ++k) {
    const FixedPoint c = cell(corners[k].at);
    std::ptrdiff_t near = 0;
    for (Fixed dx = -1; dx <= 1; ++dx) {
      for (Fixed dy = -1; dy <= 1; ++dy) near += countIn({c.x + dx, c.y + dy});
    }
    if (near == 1) {
      std::rotate(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(k), corners.end());
      return;
    }
  }
}

// Each edge is moved by its tangent at the corner: the corner goes where
// the two tangents meet once moved inward. An arc keeps its curve, so its
// two moved ends make the arc of the same centre, a distance smaller or
// larger; where an arc meets another edge at an angle that is exact to the
// square of distance over the radius.
void insetCorners(std::vector<Vertex>& corners, double distance) {
  const std::size_t n = corners.size();
  if (n < 2 || distance == 0) return;
  const double area = outlineArea(corners);
  if (area == 0) return;
  const double inward = area > 0 ? 1 : -1;
  std::vector<Point> at(n), startNormal(n), endNormal(n);
  for (std::size_t i = 0; i < n; ++i) at[i] = toScriptPoint(corners[i].at);
  // The edge arriving at corner i: its chord turned back by half its curve
  // is its direction where it starts, turned on by half where it ends.
  for (std::size_t i = 0; i < n; ++i) {
    const Point a = at[(i + n - 1) % n], b = at[i];
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    const Point chord = l == 0 ? Point{} : Point{(b.x - a.x) / l, (b.y - a.y) / l};
    const double half = corners[i].curve / 2;
    const Point start = half == 0 ? chord : turned(chord, {}, -half);
    const Point end = half == 0 ? chord : turned(chord, {}, half);
    startNormal[i] = {-start.y * inward, start.x * inward};
    endNormal[i] = {-end.y * inward, end.x * inward};
  }
  std::vector<Vertex> moved = corners;
  for (std::size_t i = 0; i < n; ++i) {
    const Point p = movedCorner(at[i], endNormal[i], startNormal[(i + 1) % n], distance);
    moved[i].at = {toFixed(p.x), toFixed(p.y)};
  }
  dropRepeatedPoints(moved);
  while (moved.size() > 1 && moved.back().at == moved.front().at) moved.pop_back();
  // A sliver narrower than the polygon width turns inside out when moved:
  // it stays as drawn, its stroke a hair wider than the file has it.
  if (moved.size() >= 2 && outlineArea(moved) * area > 0) corners = std::move(moved);
}

}  // namespace plotvex::exact::script
