// Exact mode's script writer: placed objects in, EAGLE commands out.
#include "exact/eagle/script_writer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "exact/eagle/contour_split.h"
#include "exact/eagle/script_commands.h"
#include "exact/shapes/angles.h"
#include "exact/shapes/outlines.h"

namespace plotvex::exact {

// The script helpers live in a namespace of their own, away from the reader's.
using script::annularPieces;
using script::appendCircle;
using script::appendPolygon;
using script::appendRect;
using script::appendWire;
using script::dropCornersOnOneClick;
using script::dropPointsOnOneClick;
using script::FixedPoint;
using script::fixedStepsPerClick;
using script::insetCorners;
using script::isSimpleOutline;
using script::kLineEnd;
using script::onOneClick;
using script::Outline;
using script::rectangleCorners;
using script::scriptUnitsPerMillimetre;
using script::splitContour;
using script::splitCurvedEdgesOfTwoCorners;
using script::SplitResult;
using script::startAngleDegrees;
using script::startAtALoneCorner;
using script::strokeBody;
using script::sweptRectangle;
using script::sweptRectangleAlongArc;
using script::turned;
using script::Vertex;

namespace {

// The widest wire the editor takes; a wider stroke or flash is outlined.
constexpr double kWidestWireMm = 13.1;
// The polygon width: the editor fills a polygon with wires of this width,
// so it may not be 0; the outline is moved inward by half of it.
constexpr double kPolygonWidthMm = 0.01;
constexpr double kPolygonWidthMil = 0.39;
// EAGLE takes rectangle rotations in tenths of a degree.
constexpr double kRotationSteps = 10;
// Rotations summed from several transforms miss 90 by rounding only.
constexpr double kRightAngleSlack = 1e-7;

bool isSignalLayer(int layer) {
  return layer >= 1 && layer <= 16;
}

bool isFullCircle(const Segment& s) {
  return std::abs(s.sweepDegrees) >= kFullTurn;
}

double distance(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

ScriptWriter::ScriptWriter(int wireLayer, int padLayer)
    : wireLayer_(wireLayer), padLayer_(padLayer), layer_(wireLayer) {
  setUnit(Unit::inch);
}

void ScriptWriter::setUnit(Unit unit) {
  layer_ = wireLayer_;
  unitsPerMm_ = scriptUnitsPerMillimetre(unit);
  stepsPerClick_ = fixedStepsPerClick(unit);
  polygonWidth_ = unit == Unit::inch ? kPolygonWidthMil : kPolygonWidthMm;
}

void ScriptWriter::comment(std::string_view text) {
  text_.append("# ");
  for (char c : text) {
    text_.push_back(static_cast<unsigned char>(c) < ' ' ? ' ' : c);
  }
  text_.append(kLineEnd);
}

void ScriptWriter::write(const Object& object, std::string_view signal) {
  // Clear shapes are cut out of what lies under them before they come here.
  if (object.polarity == Polarity::clear) return;
  ++counts_.objects;
  useLayer(object.target == Target::padLayer ? padLayer_ : wireLayer_);
  signal_ = signal;
  std::visit(
      [this](const auto& shape) {
        using T = std::decay_t<decltype(shape)>;
        if constexpr (std::is_same_v<T, Disc>) writeDisc(shape);
        if constexpr (std::is_same_v<T, Ring>) writeRing(shape);
        if constexpr (std::is_same_v<T, Box>) writeBox(shape);
        if constexpr (std::is_same_v<T, Obround>) writeObround(shape);
        if constexpr (std::is_same_v<T, Area>) writeArea(shape);
        if constexpr (std::is_same_v<T, Stroke>) writeStroke(shape);
      },
      object.shape);
  signal_ = {};
}

void ScriptWriter::finish() {
  if (signalPolygonWritten_) text_.append("RATSNEST;").append(kLineEnd);
}

void ScriptWriter::useLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  text_.append("CHANGE LAYER ").append(std::to_string(layer)).append(";").append(kLineEnd);
}

bool ScriptWriter::onSignalLayer() const {
  return isSignalLayer(layer_);
}

// On a signal layer a circle line is a wire of two half turns, a filled
// disc the polygon of its outline.
void ScriptWriter::circle(double widthMm, Point centre, Point rim) {
  const FixedPoint c = fixedPoint(centre);
  const FixedPoint r = fixedPoint(rim);
  if (onOneClick(c, r, stepsPerClick_)) return;
  if (!onSignalLayer()) return appendCircle(text_, widthMm * unitsPerMm_, c, r);
  if (widthMm <= 0) return discPolygon(centre, 2 * distance(centre, rim));
  const Point across{2 * centre.x - rim.x, 2 * centre.y - rim.y};
  wire(widthMm, {{r, 0}, {fixedPoint(across), kHalfTurn}, {r, kHalfTurn}});
}

void ScriptWriter::filledDisc(Point centre, double diameterMm) {
  if (diameterMm > 0) circle(0, centre, {centre.x + diameterMm / 2, centre.y});
}

// A disc well wider than the polygon is its four quarter turns, moved in
// by half the polygon's width, written at once: a board has thousands.
void ScriptWriter::discPolygon(Point centre, double diameterMm) {
  const double inset = diameterMm / 2 * unitsPerMm_ - polygonWidth_ / 2;
  if (inset > polygonWidth_) {
    const FixedPoint c = fixedPoint(centre);
    const script::Fixed r = script::toFixed(inset);
    scratch_.assign({{{c.x, c.y - r}, kQuarterTurn},
                     {{c.x + r, c.y}, kQuarterTurn},
                     {{c.x, c.y + r}, kQuarterTurn},
                     {{c.x - r, c.y}, kQuarterTurn}});
    return appendInsetPolygon(scratch_);
  }
  const Point rim{centre.x + diameterMm / 2, centre.y};
  polygon(Path{rim, {Segment{rim, kFullTurn, centre}}}, true);
}

void ScriptWriter::wire(double widthMm, const std::vector<Vertex>& points) {
  appendWire(text_, signal_, widthMm * unitsPerMm_, points);
}

// Arcs of more than half a turn are written as two halves: a curve of 360
// is outside the editor's range, and a long arc whose ends lie close
// together would lose its centre to the rounding of those ends.
void ScriptWriter::appendPathVertices(const Path& path, std::vector<Vertex>& out) const {
  out.push_back({fixedPoint(path.start), 0});
  Point last = path.start;
  for (const Segment& s : path.segments) {
    if (std::abs(s.sweepDegrees) > kHalfTurn) {
      const double half = s.sweepDegrees / 2;
      out.push_back({fixedPoint(turned(last, s.centre, half)), half});
      out.push_back({fixedPoint(s.to), half});
    } else {
      out.push_back({fixedPoint(s.to), s.sweepDegrees});
    }
    last = s.to;
  }
  dropPointsOnOneClick(out, stepsPerClick_);
}

void ScriptWriter::writeDisc(const Disc& disc) {
  filledDisc(disc.centre, disc.diameter);
}

// A ring is a circle line of width (d-h)/2 on the radius (d+h)/4; on a
// signal layer, where a pad is the polygon of its outline, the polygons of
// its quarters.
void ScriptWriter::writeRing(const Ring& ring) {
  const double d = ring.outerDiameter, h = ring.innerDiameter;
  if (h <= 0) return filledDisc(ring.centre, d);
  if (h >= d) return;
  const double lineWidth = (d - h) / 2;
  if (lineWidth > kWidestWireMm || onSignalLayer()) {
    return annulus(ring.centre, h / 2, d / 2, 0, kFullTurn);
  }
  circle(lineWidth, ring.centre, {ring.centre.x + (d + h) / 4, ring.centre.y});
}

void ScriptWriter::writeBox(const Box& box) {
  if (box.width <= 0 || box.height <= 0) return;
  // An angle below a half turn is its own remainder.
  const double rotation = box.rotationDegrees;
  double turn = rotation >= 0 && rotation < kHalfTurn ? rotation : std::fmod(rotation, kHalfTurn);
  if (turn < 0) turn += kHalfTurn;
  double w = box.width, h = box.height;
  if (std::abs(turn - kHalfTurn / 2) < kRightAngleSlack) {
    std::swap(w, h);
    turn = 0;
  }
  if (turn < kRightAngleSlack || turn > kHalfTurn - kRightAngleSlack) turn = 0;
  const double tenths = turn * kRotationSteps;
  const FixedPoint a = fixedPoint({box.centre.x - w / 2, box.centre.y - h / 2});
  const FixedPoint b = fixedPoint({box.centre.x + w / 2, box.centre.y + h / 2});
  if (onSignalLayer() && box.rotationDegrees == 0) {
    // A pad upright and well wider than the polygon: its corners moved in
    // by half the polygon's width, written at once.
    const script::Fixed in = script::toFixed(polygonWidth_ / 2);
    if (b.x - a.x > 4 * in && b.y - a.y > 4 * in) {
      scratch_.assign({{{a.x + in, a.y + in}, 0},
                       {{b.x - in, a.y + in}, 0},
                       {{b.x - in, b.y - in}, 0},
                       {{a.x + in, b.y - in}, 0}});
      return appendInsetPolygon(scratch_);
    }
  }
  if (std::abs(tenths - std::round(tenths)) > 1e-6 || onSignalLayer()) {
    // Finer than the editor's rotation step, or on a signal layer: the
    // corners as a polygon.
    return polygon(rectangleCorners(box.centre, box.width, box.height, box.rotationDegrees), true);
  }
  const FixedPoint across{b.x, a.y};
  if (!onOneClick(a, across, stepsPerClick_) && !onOneClick(across, b, stepsPerClick_))
    appendRect(text_, std::round(tenths) / kRotationSteps, a, b);
}

// An obround is one round wire of its smaller size between the centres of
// its two round ends; on a signal layer the polygon of its outline, two
// sides and two half turns.
void ScriptWriter::writeObround(const Obround& o) {
  const double small = std::min(o.width, o.height);
  const double reach = (std::max(o.width, o.height) - small) / 2;
  if (small <= 0 && reach <= 0) return;
  const double along = o.width >= o.height ? 0 : kHalfTurn / 2;
  const Point a = turned({o.centre.x - reach, o.centre.y}, o.centre, o.rotationDegrees + along);
  const Point b = turned({o.centre.x + reach, o.centre.y}, o.centre, o.rotationDegrees + along);
  if (onOneClick(fixedPoint(a), fixedPoint(b), stepsPerClick_)) return filledDisc(o.centre, small);
  if (onSignalLayer()) {
    if (small <= 0) return;
    // From the right side of a to b, half a turn round b, back along the
    // left side and half a turn round a: counter-clockwise.
    const double length = distance(a, b), r = small / 2;
    const Point left{-(b.y - a.y) / length * r, (b.x - a.x) / length * r};
    const Point start{a.x - left.x, a.y - left.y};
    return polygon(
        Path{start,
             {Segment{{b.x - left.x, b.y - left.y}, 0, {}},
              Segment{{b.x + left.x, b.y + left.y}, kHalfTurn, b},
              Segment{{a.x + left.x, a.y + left.y}, 0, {}}, Segment{start, kHalfTurn, a}}},
        true);
  }
  if (small > kWidestWireMm) {
    polygon(strokeBody(a, b, small));
    filledDisc(a, small);
    filledDisc(b, small);
    return;
  }
  wire(small, {{fixedPoint(a), 0}, {fixedPoint(b), 0}});
}

void ScriptWriter::writeArea(const Area& area) {
  for (const Path& contour : area.contours) polygon(contour);
}

void ScriptWriter::writeStroke(const Stroke& stroke) {
  if (stroke.pen.kind == Pen::Kind::rectangle) return writeRectangleStroke(stroke);
  if (stroke.pen.width > kWidestWireMm) return writeWideRoundStroke(stroke);
  writeRoundStroke(stroke);
}

void ScriptWriter::writeRoundStroke(const Stroke& stroke) {
  const Path& path = stroke.path;
  const double w = stroke.pen.width;
  // A lone full circle drawn with a round pen is a circle line of its
  // width; width 0 would fill it, so a hairline circle stays a wire.
  if (w > 0 && path.segments.size() == 1 && isFullCircle(path.segments[0])) {
    const Point centre = path.segments[0].centre;
    const double radius = distance(path.start, centre);
    // A pen as wide as the circle fills it: a disc, not a line wider than
    // its circle.
    if (w >= 2 * radius) return filledDisc(centre, 2 * radius + w);
    return circle(w, centre, path.start);
  }
  scratch_.clear();
  appendPathVertices(path, scratch_);
  if (scratch_.size() == 1) return filledDisc(path.start, w);
  wire(w, scratch_);
}

// A stroke wider than a wire can be: the body of each segment as polygons
// and a disc at every point where segments end.
void ScriptWriter::writeWideRoundStroke(const Stroke& stroke) {
  const double w = stroke.pen.width, r = w / 2;
  Point last = stroke.path.start;
  filledDisc(last, w);
  for (const Segment& s : stroke.path.segments) {
    if (s.sweepDegrees == 0) {
      if (fixedPoint(s.to) != fixedPoint(last)) polygon(strokeBody(last, s.to, w));
    } else {
      const double radius = distance(last, s.centre);
      annulus(s.centre, std::max(0.0, radius - r), radius + r, startAngleDegrees(last, s),
              s.sweepDegrees);
    }
    filledDisc(s.to, w);
    last = s.to;
  }
}

void ScriptWriter::writeRectangleStroke(const Stroke& stroke) {
  const Pen& pen = stroke.pen;
  Point last = stroke.path.start;
  bool moved = false;
  for (const Segment& s : stroke.path.segments) {
    if (s.sweepDegrees == 0) {
      if (fixedPoint(s.to) == fixedPoint(last)) continue;
      polygon(sweptRectangle(last, s.to, pen));
    } else {
      ++counts_.approximations;
      for (const Outline& step : sweptRectangleAlongArc(last, s, pen, kArcStepErrorMm)) {
        polygon(step);
      }
    }
    moved = true;
    last = s.to;
  }
  if (!moved) writeBox({stroke.path.start, pen.width, pen.height, pen.rotationDegrees});
}

// The ring between two radii as polygons of at most a quarter turn each.
void ScriptWriter::annulus(Point centre, double innerMm, double outerMm, double startDegrees,
                           double sweepDegrees) {
  for (const Path& piece : annularPieces(centre, innerMm, outerMm, startDegrees, sweepDegrees)) {
    polygon(piece);
  }
}

void ScriptWriter::polygon(const std::vector<Point>& outlineMm, bool convex) {
  scratch_.clear();
  for (const Point& p : outlineMm) scratch_.push_back({fixedPoint(p), 0});
  dropCornersOnOneClick(scratch_, stepsPerClick_);
  polygonOfCorners(scratch_, convex);
}

void ScriptWriter::polygon(const Path& contourMm, bool convex) {
  scratch_.clear();
  appendPathVertices(contourMm, scratch_);
  // The contour ends where it starts: the closing edge arrives at the first
  // corner and carries its curve there.
  if (scratch_.size() > 1 && onOneClick(scratch_.back().at, scratch_.front().at, stepsPerClick_)) {
    scratch_.front().curve = scratch_.back().curve;
    scratch_.pop_back();
  } else {
    scratch_.front().curve = 0;
  }
  polygonOfCorners(scratch_, convex);
}

// Corners in a ring, each with the curve of the edge arriving at it; on a
// signal layer, where the editor refuses an outline that crosses or
// touches itself, such an outline is split first.
void ScriptWriter::polygonOfCorners(std::vector<Vertex>& corners, bool convex) {
  if (corners.size() < 2) return;
  if (!convex && isSignalLayer(layer_) && corners.size() >= 3 && !isSimpleOutline(corners)) {
    SplitResult split = splitContour(corners);
    counts_.approximations += split.approximations;
    counts_.contoursNotSplit += split.notSplit;
    for (std::vector<Vertex>& piece : split.pieces) emitPolygon(piece, false);
    return;
  }
  emitPolygon(corners, convex);
}

// A polygon with area, its outline moved inward by half the polygon width;
// on a signal layer after the settings that let the editor fill it as drawn.
void ScriptWriter::emitPolygon(std::vector<Vertex>& corners, bool convex) {
  splitCurvedEdgesOfTwoCorners(corners);
  dropCornersOnOneClick(corners, stepsPerClick_);
  startAtALoneCorner(corners, stepsPerClick_);
  if (isSignalLayer(layer_) && !convex) {
    // Moved inward, a narrow neck can close into a crossing the editor
    // refuses: such an outline stays as drawn, a hair wider.
    std::vector<Vertex> moved = corners;
    insetCorners(moved, polygonWidth_ / 2);
    if (moved.size() < 3 || corners.size() < 3 || isSimpleOutline(moved))
      corners = std::move(moved);
  } else {
    insetCorners(corners, polygonWidth_ / 2);
  }
  dropCornersOnOneClick(corners, stepsPerClick_);
  if (corners.size() < 3) return;
  appendInsetPolygon(corners);
}

// Corners already moved in by half the polygon width; on a signal layer
// after the settings that let the editor fill it as drawn.
void ScriptWriter::appendInsetPolygon(const std::vector<Vertex>& corners) {
  if (isSignalLayer(layer_)) {
    signalPolygonWritten_ = true;
    if (!polygonSettingsWritten_) {
      polygonSettingsWritten_ = true;
      for (std::string_view line : {"CHANGE ORPHANS ON;", "CHANGE THERMALS OFF;",
                                    "CHANGE ISOLATE 0;", "CHANGE POUR SOLID;", "CHANGE RANK 1;"}) {
        text_.append(line).append(kLineEnd);
      }
    }
  }
  appendPolygon(text_, signal_, polygonWidth_, corners);
}

}  // namespace plotvex::exact
