// The objects that pass from the exact-mode Gerber reader to the script writer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace plotvex::exact {

// Every length is in millimetres and every position is where it lies on the
// image: the format, the units, the image and aperture transforms and the
// step-and-repeat offsets are all applied by the reader.
struct Point {
  double x = 0;
  double y = 0;
};

// A straight line or an arc from the point before it to `to`.
struct Segment {
  Point to;
  // 0 for a straight line; for an arc its sweep in degrees, positive
  // counter-clockwise, at most 360 in magnitude (360: a full circle that ends
  // where it starts).
  double sweepDegrees = 0;
  Point centre;  // arcs only
};

struct Path {
  Point start;
  std::vector<Segment> segments;
};

enum class Polarity : std::uint8_t { dark, clear };

// Draws and regions go to the wire layer, flashes to the pad layer.
enum class Target : std::uint8_t { wireLayer, padLayer };

struct Disc {
  Point centre;
  double diameter = 0;
};

// A disc with a round hole.
struct Ring {
  Point centre;
  double outerDiameter = 0;
  double innerDiameter = 0;
};

// A rectangle rotated about its centre, counter-clockwise.
struct Box {
  Point centre;
  double width = 0;
  double height = 0;
  double rotationDegrees = 0;
};

// A rectangle with fully rounded short ends, rotated about its centre.
struct Obround {
  Point centre;
  double width = 0;
  double height = 0;
  double rotationDegrees = 0;
};

// Closed contours, each filled; where they overlap the area is dark once.
// A contour ends where it starts.
struct Area {
  std::vector<Path> contours;
};

// The aperture a path is stroked with: a circle (round ends) or a rectangle
// (held at its rotation while it moves; the swept outline is drawn).
struct Pen {
  enum class Kind : std::uint8_t { circle, rectangle };
  Kind kind = Kind::circle;
  double width = 0;   // the diameter of a circle
  double height = 0;  // rectangles only
  double rotationDegrees = 0;
};

// A run of draws with one aperture: one path, stroked with one pen.
struct Stroke {
  Path path;
  Pen pen;
};

using Shape = std::variant<Disc, Ring, Box, Obround, Area, Stroke>;

// The net of an object, as the file's object attributes name it (%TO.N):
// an id the sink was told the name of, or kNoNet.
using NetId = std::uint32_t;
inline constexpr NetId kNoNet = 0;

struct Object {
  Shape shape;
  Polarity polarity = Polarity::dark;
  Target target = Target::wireLayer;
  std::uint64_t line = 0;  // the line of the Gerber file it comes from
  NetId net = kNoNet;
};

enum class Unit : std::uint8_t { inch, millimetre };

// An aperture as %AD defines it, in the file's units, for the aperture table
// and the D-code summary: "%ADD10C,0.5X0.2*%" gives 10, "C", {0.5, 0.2}.
struct ApertureInfo {
  int dCode = 0;
  std::string shape;  // "C", "R", "O", "P" or the macro's name
  std::vector<double> parameters;
};

// "%IJAL.5BC*%": where the image is placed on each axis once its extent is
// known: its left (lower) edge at the offset, or its middle at 0.
struct Justification {
  enum class Edge : std::uint8_t { lowerLeft, centre };
  Edge x = Edge::lowerLeft;
  Edge y = Edge::lowerLeft;
  Point offset;  // millimetres, for lowerLeft
};

// Where the reader sends what it reads; a member left empty drops it.
struct Sink {
  std::function<void(const Object&)> object;
  // The first unit the file states (%MO, G70, G71); inch when none is stated
  // before the first object.
  std::function<void(Unit)> unit;
  // A file attribute (%TF), an image or layer name (%IN, %LN): comment text
  // for the script's head.
  std::function<void(std::string_view)> comment;
  std::function<void(const ApertureInfo&)> aperture;
  // %IJ: true when the sink applies it; left empty or false, the
  // justification is warned about and not applied.
  std::function<bool(const Justification&)> justify;
  // Called between the copies of a step and repeat, which read no input for
  // as long as they take: where the run looks for an interrupt, and may
  // throw to end the reading.
  std::function<void()> poll;
  // "%TO.N,GND*%" names a net for the first time: the id its objects carry,
  // from 1 up in the order the file names them. A net named "" or "N/C"
  // (not connected) is none: its objects carry kNoNet.
  std::function<void(NetId id, std::string_view name)> net;
  // Something that is not valid Gerber, skipped: "unknown command %XY*% skipped".
  std::function<void(std::uint64_t line, std::string_view message)> warning;
};

}  // namespace plotvex::exact
