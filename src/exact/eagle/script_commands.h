// How each exact-mode command is spelled, and polygon corners made ready for the editor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exact/eagle/contour_split.h"
#include "exact/eagle/script_numbers.h"

namespace plotvex::exact::script {

inline constexpr std::string_view kLineEnd = "\r\n";

// "GND" -> "'GND'": a signal name in single quotes, each "'" and "\" inside
// it doubled, as the editor's script language asks.
void appendQuotedName(std::string& out, std::string_view name);

// Widths and rotations are in script units and degrees; points fixed.
// "CIRCLE 0 (10 10) (12.5 10);": width 0 is a filled disc, a width a ring.
void appendCircle(std::string& out, double width, FixedPoint centre, FixedPoint rim);
// "RECT R30.5 (0 0.5) (2 1.5);", without R when the rotation is 0.
void appendRect(std::string& out, double rotationDegrees, FixedPoint a, FixedPoint b);
// "WIRE 10 ROUND (0 0) -90 (10 10) +45 (20 10);", four points to a line;
// a curve always has its sign, or the editor takes it for a new width.
// With a signal name: "WIRE 'GND' 10 ROUND (0 0) (10 0);".
void appendWire(std::string& out, std::string_view signal, double width,
                const std::vector<Vertex>& points);
// "POLYGON 0.39 (0 0) (10 0) +90 (10 10) (0 0);" for closed corners: the
// outline ends on its first corner again. With a signal name:
// "POLYGON 'GND' 0.39 (0 0) ...;".
void appendPolygon(std::string& out, std::string_view signal, double width,
                   const std::vector<Vertex>& corners);

// An outline of two corners (a circle as two half turns) becomes one of
// three or four: each curved edge is cut at the middle of its arc, so that
// the editor is given a polygon of three corners at least.
void splitCurvedEdgesOfTwoCorners(std::vector<Vertex>& corners);

// Two clicks on one point end a wire or close a polygon: a point equal to
// the one before it is left out.
void dropRepeatedPoints(std::vector<Vertex>& points);

// The editor keeps coordinates in whole steps of 0.1 micrometre (EAGLE 5):
// points written apart may still be one point there. The fixed steps of the
// script's unit in one such step.
double fixedStepsPerClick(Unit unit);

// Points closer than one step of the editor on both axes: it may take them
// as one click.
bool onOneClick(FixedPoint a, FixedPoint b, double stepsPerClick);

// A point on the click of the point kept before it is left out, and for a
// closed outline so are last corners on the click of the first.
void dropPointsOnOneClick(std::vector<Vertex>& points, double stepsPerClick);
void dropCornersOnOneClick(std::vector<Vertex>& corners, double stepsPerClick);

// The editor closes a polygon at its first corner when a later point falls
// on it again: an outline that passes its first corner twice (the foot of a
// cut-in) is turned to start at a corner it passes once.
void startAtALoneCorner(std::vector<Vertex>& corners, double stepsPerClick);

// The outline moved inward by distance (script units), straight and
// curved edges alike.
void insetCorners(std::vector<Vertex>& corners, double distance);

}  // namespace plotvex::exact::script
