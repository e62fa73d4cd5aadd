// The state of exact mode's Gerber reader, shared by the files that read blocks and place objects.
#pragma once

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "exact/gerber/aperture_table.h"
#include "exact/gerber/arc_interpretation.h"
#include "exact/gerber/block_scanner.h"
#include "exact/gerber/coordinate_format.h"
#include "exact/gerber/gerber_reader.h"
#include "exact/gerber/image_commands.h"
#include "exact/gerber/object_attributes.h"
#include "exact/shapes/objects.h"
#include "exact/shapes/transform.h"

namespace plotvex::exact {

enum class Interpolation : std::uint8_t { linear, clockwise, counterClockwise };

// A run of draws with one aperture, polarity and aperture transform,
// collected into one stroke until something else comes.
struct StrokeRun {
  bool open = false;
  Object object;  // holds the Stroke
  std::size_t segments = 0;
};

// G36 to G37: the contours read so far and the one being drawn.
struct RegionRun {
  bool open = false;
  std::uint64_t line = 0;
  NetId net = kNoNet;  // the net when it began
  std::vector<Path> contours;
  Path contour;
  bool contourStarted = false;
};

// An open %SR or %AB: its objects are kept until its end, then copied.
struct OpenBlock {
  enum class Kind : std::uint8_t { stepRepeat, aperture };
  Kind kind = Kind::stepRepeat;
  std::uint64_t line = 0;
  int dCode = 0;    // %AB
  int xCopies = 1;  // %SR
  int yCopies = 1;
  Point step;  // %SR, millimetres
  std::vector<Object> objects;
  bool full = false;  // too many objects: the rest are dropped
};

struct ReaderState {
  // Where it goes, and what went.
  Sink sink;
  ReaderCounts counts;
  BlockScanner scanner;
  bool ended = false;

  // Format and units.
  CoordinateFormat format;
  bool formatStated = false;
  bool formatWarned = false;
  Unit unit = Unit::inch;
  bool unitReported = false;

  // Operations.
  Point current;  // millimetres, before the image transform
  Interpolation interpolation = Interpolation::linear;
  QuadrantMode quadrant = QuadrantMode::unset;
  int lastOperation = 0;              // 1, 2 or 3 once an operation was read
  int dCode = 0;                      // the current aperture; 0 before the first
  std::set<int> undefinedWarned;      // D-codes used without a definition
  std::set<int> approximationWarned;  // D-codes that cannot stroke as they are

  // Graphics state.
  Polarity polarity = Polarity::dark;
  NetAttribute nets;
  Transform apertureTransform;  // %LM %LR %LS; its offset stays 0
  ApertureTable apertures;
  // The aperture of foundApertureCode, as found in the table last; the
  // table never drops an aperture, and a new definition takes its place.
  const Aperture* foundAperture = nullptr;
  int foundApertureCode = 0;
  ImageSettings image;
  ImagePlacement toImage;  // imagePlacement(image)

  StrokeRun stroke;
  RegionRun region;
  bool openContourWarned = false;
  std::vector<OpenBlock> openBlocks;
};

void warn(ReaderState& state, std::uint64_t line, std::string_view message);

// The unit is told once: when the file first states it, or as inch when an
// object comes before any statement.
void stateUnit(ReaderState& state, Unit unit);

double millimetresPerUnit(const ReaderState& state);

}  // namespace plotvex::exact
