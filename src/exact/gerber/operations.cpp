// The operations D01, D02 and D03: runs of draws as strokes, regions as areas, flashes as shapes.
#include "exact/gerber/operations.h"

#include <cmath>
#include <string>
#include <utility>

#include "exact/gerber/placement.h"
#include "exact/shapes/transform.h"

namespace plotvex::exact {

namespace {

// A long run of draws is sent in pieces of this many segments, so that a
// file of one endless track keeps its memory flat.
constexpr std::size_t longestStroke = 4096;
// A contour whose end misses its start by less than this (0.1 micrometre,
// rounding of incremental sums) is closed without a word.
constexpr double closingSlack = 1e-4;

std::string dName(int dCode) {
  return "D" + std::to_string(dCode);
}

Polarity turnedOver(Polarity polarity) {
  return polarity == Polarity::dark ? Polarity::clear : Polarity::dark;
}

// The current aperture, or null with one warning per D-code. The aperture
// found last is kept: a later %AD of its D-code replaces it in place.
const Aperture* currentAperture(ReaderState& state, std::uint64_t line, const char* what) {
  if (state.foundAperture && state.foundApertureCode == state.dCode) return state.foundAperture;
  const auto found = state.apertures.apertures.find(state.dCode);
  if (found != state.apertures.apertures.end()) {
    state.foundAperture = &found->second;
    state.foundApertureCode = state.dCode;
    return state.foundAperture;
  }
  if (state.undefinedWarned.insert(state.dCode).second) {
    warn(state, line,
         state.dCode == 0 ? std::string(what) + " before any aperture is chosen skipped"
                          : std::string(what) + " with the undefined aperture " +
                                dName(state.dCode) + " skipped");
  }
  return nullptr;
}

// The segment of a draw, and the warning its arc needs, if any.
Segment segmentTo(ReaderState& state, Point to, Point offset, std::uint64_t line) {
  if (state.interpolation == Interpolation::linear) return Segment{to, 0, {}};
  const ArcReading arc = arcSegment(
      state.current, to, offset, state.interpolation == Interpolation::clockwise, state.quadrant);
  switch (arc.fault) {
    case QuarterFault::nearestCentre:
      warn(state, line,
           "single-quadrant arc whose ends no centre of its offsets fits drawn to its end "
           "point within a quarter turn");
      return arc.segment;
    case QuarterFault::straightLine:
      warn(state, line,
           "single-quadrant arc that no centre of its offsets turns within a quarter drawn as "
           "a straight line");
      return arc.segment;
    case QuarterFault::none:
      break;
  }
  // The check takes the end point as written: where the ends are too far
  // from one circle, arcSegment has moved the arc's end onto its circle.
  Segment asWritten = arc.segment;
  asWritten.to = to;
  if (!centreFitsEnds(state.current, asWritten)) {
    warn(state, line, "arc whose ends are not equally far from its centre drawn anyway");
  }
  return arc.segment;
}

// The aperture's pen under %LM %LR %LS: a mirror leaves a circle or a
// rectangle as it is, a rotation turns the rectangle, a scale sizes both.
Pen placedPen(const ReaderState& state, const Aperture& aperture) {
  Pen pen = aperture.pen;
  pen.width *= state.apertureTransform.scale;
  pen.height *= state.apertureTransform.scale;
  if (pen.kind == Pen::Kind::rectangle)
    pen.rotationDegrees = state.apertureTransform.rotationDegrees;
  return pen;
}

void closeContour(ReaderState& state, std::uint64_t line) {
  RegionRun& region = state.region;
  if (region.contourStarted && !region.contour.segments.empty()) {
    Path& contour = region.contour;
    Point& end = contour.segments.back().to;
    const double gap = std::hypot(end.x - contour.start.x, end.y - contour.start.y);
    if (gap > closingSlack) {
      // Some writers leave out the closing segment of every contour: one
      // warning says so for the whole file.
      if (!state.openContourWarned) {
        state.openContourWarned = true;
        warn(state, line,
             "region contour that does not end where it starts closed with a line (and all "
             "later ones)");
      }
      contour.segments.push_back(Segment{contour.start, 0, {}});
    } else {
      end = contour.start;
    }
    region.contours.push_back(std::move(contour));
  }
  region.contour = Path{};
  region.contourStarted = false;
}

}  // namespace

void flushStroke(ReaderState& state) {
  if (!state.stroke.open) return;
  state.stroke.open = false;
  state.stroke.segments = 0;
  // The next run is drawn into the same object: its segments keep their room.
  emitObject(state, std::move(state.stroke.object));
}

void drawTo(ReaderState& state, Point to, Point offset, std::uint64_t line) {
  const Segment segment = segmentTo(state, to, offset, line);
  if (state.region.open) {
    // "G36*X0Y0D02*X100Y0D01*...": the contour needs no aperture.
    if (!state.region.contourStarted) {
      state.region.contour.start = state.current;
      state.region.contourStarted = true;
    }
    state.region.contour.segments.push_back(segment);
    state.current = to;
    return;
  }
  const Aperture* aperture = currentAperture(state, line, "draw");
  if (aperture && aperture->block) {
    if (state.approximationWarned.insert(state.dCode).second) {
      warn(state, line, "draw with the block aperture " + dName(state.dCode) + " skipped");
    }
    aperture = nullptr;
  }
  if (!aperture) {
    state.current = to;
    return;
  }
  if (!aperture->strokesExactly && state.approximationWarned.insert(state.dCode).second) {
    warn(state, line,
         "draws with the " + aperture->info.shape + " aperture " + dName(state.dCode) +
             " stroked with a round pen of its smallest size");
  }
  StrokeRun& run = state.stroke;
  Stroke* stroke = std::get_if<Stroke>(&run.object.shape);
  if (!run.open) {
    run.open = true;
    run.segments = 0;
    if (!stroke) stroke = &run.object.shape.emplace<Stroke>();
    stroke->path.start = state.current;
    stroke->path.segments.clear();
    stroke->pen = placedPen(state, *aperture);
    run.object.polarity = state.polarity;
    run.object.target = Target::wireLayer;
    run.object.line = line;
    run.object.net = state.nets.current;
  }
  stroke->path.segments.push_back(segment);
  state.current = to;
  // An arc that ends off its end point: the next draw starts at the end
  // point, with no line between.
  const bool endsElsewhere = segment.to.x != to.x || segment.to.y != to.y;
  if (++run.segments >= longestStroke || endsElsewhere) flushStroke(state);
}

void moveTo(ReaderState& state, Point to, std::uint64_t line) {
  if (state.region.open) {
    closeContour(state, line);
    state.region.contour.start = to;
    state.region.contourStarted = true;
  } else {
    flushStroke(state);
  }
  state.current = to;
}

void flashAt(ReaderState& state, Point at, std::uint64_t line) {
  state.current = at;
  if (state.region.open) {
    warn(state, line, "flash inside a region skipped");
    return;
  }
  flushStroke(state);
  const Aperture* aperture = currentAperture(state, line, "flash");
  if (!aperture) return;
  if (aperture->block) {
    flashBlock(state, *aperture, at, line);
    return;
  }
  Transform place = state.apertureTransform;
  place.offset = at;
  for (const MacroShape& shape : aperture->shapes) {
    // Exposure off inside a clear flash turns back to dark: the hole of a
    // clear pad on a dark plane stays dark.
    const Polarity polarity =
        shape.polarity == Polarity::dark ? state.polarity : turnedOver(state.polarity);
    emitObject(state, Object{transformed(shape.shape, place), polarity, Target::padLayer, line,
                             state.nets.current});
  }
}

void selectAperture(ReaderState& state, int dCode) {
  if (dCode == state.dCode) return;
  flushStroke(state);
  state.dCode = dCode;
}

void beginRegion(ReaderState& state, std::uint64_t line) {
  if (state.region.open) {
    warn(state, line, "G36 inside a region skipped");
    return;
  }
  flushStroke(state);
  state.region = RegionRun{};
  state.region.open = true;
  state.region.line = line;
  state.region.net = state.nets.current;
}

void endRegion(ReaderState& state, std::uint64_t line) {
  if (!state.region.open) {
    warn(state, line, "G37 without a region skipped");
    return;
  }
  closeContour(state, line);
  RegionRun region = std::move(state.region);
  state.region = RegionRun{};
  if (region.contours.empty()) return;
  emitObject(state, Object{Area{std::move(region.contours)}, state.polarity, Target::wireLayer,
                           region.line, region.net});
}

void finishOperations(ReaderState& state, std::uint64_t line) {
  if (state.region.open) {
    warn(state, state.region.line, "region without G37 at the end of the file closed");
    endRegion(state, line);
  }
  flushStroke(state);
}

}  // namespace plotvex::exact
