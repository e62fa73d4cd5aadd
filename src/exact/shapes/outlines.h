// Outlines of what no one command draws: swept rectangles, wide strokes, outlines moved in.
#pragma once

#include <vector>

#include "exact/shapes/objects.h"

namespace plotvex::exact::script {

// The corners of a straight closed outline; the last joins the first.
using Outline = std::vector<Point>;

// Positive when the corners run counter-clockwise.
double signedArea(const Outline& outline);

// p turned about centre by degrees, counter-clockwise.
Point turned(Point p, Point centre, double degrees);

// The four corners of a width x height rectangle turned about its centre.
Outline rectangleCorners(Point centre, double width, double height, double rotationDegrees);

// The convex hull, counter-clockwise, without collinear corners.
Outline convexHull(std::vector<Point> points);

// The area a rectangle pen covers moving from `from` to `to` without
// turning: the hull of the pen at both ends.
Outline sweptRectangle(Point from, Point to, const Pen& pen);

// The area a rectangle pen covers along an arc, as the swept rectangles of
// steps short enough that no chord lies farther than maxError from its arc.
std::vector<Outline> sweptRectangleAlongArc(Point from, const Segment& arc, const Pen& pen,
                                            double maxError);
// How many steps sweptRectangleAlongArc takes along the arc.
int sweptRectangleSteps(Point from, const Segment& arc, double maxError);

// The straight body of a round stroke from `from` to `to`: the rectangle
// between the centres of its two end discs.
Outline strokeBody(Point from, Point to, double width);

// The ring between two radii over an arc's sweep, cut into pieces of at most
// 90 degrees, each a closed path of two arcs and two straight sides; an inner
// radius of 0 gives pie pieces.
std::vector<Path> annularPieces(Point centre, double innerRadius, double outerRadius,
                                double startDegrees, double sweepDegrees);

// A corner between two sides whose inward unit normals are `before` and
// `after`, moved to where the two sides meet once each has moved inward by
// distance; a corner turning back on itself moves no farther than the distance.
Point movedCorner(Point corner, Point before, Point after, double distance);

// Each side moved inward by distance, each corner where its two moved sides
// meet.
Outline insetOutline(const Outline& outline, double distance);

// The centre of the edge from a to b bent by curve degrees, counter-clockwise
// when positive: on the left of a->b at (|ab|/2) / tan(curve/2).
Point arcCentre(Point a, Point b, double curve);

// The start of an arc segment's sweep, in degrees, seen from its centre.
double startAngleDegrees(Point from, const Segment& arc);

}  // namespace plotvex::exact::script
