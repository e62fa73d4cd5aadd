// Where objects go: into the open %SR or %AB block, or out to the sink through the image transform.
#include "exact/gerber/placement.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "exact/shapes/stretch.h"
#include "exact/shapes/transform.h"

namespace plotvex::exact {

namespace {

// What a step and repeat or a block aperture may hold before it stops
// taking more: far above any real panel, low enough to keep a broken file
// from filling the memory.
constexpr std::size_t mostKeptObjects = 4'000'000;
constexpr double mostCopiedObjects = 100'000'000;
// The farthest a straight step of a stretched curve lies from the curve, as
// for the script's own steps along arcs.
constexpr double stretchStepError = 0.001;
// The most segments a stretched run of draws is sent with, as many as the
// reader sends a run with unstretched.
constexpr std::size_t mostStretchedSegments = 4096;

Polarity turnedOver(Polarity polarity) {
  return polarity == Polarity::dark ? Polarity::clear : Polarity::dark;
}

bool isIdentity(const Transform& t) {
  return !t.mirrorX && !t.mirrorY && t.rotationDegrees == 0 && t.scale == 1 && t.offset.x == 0 &&
         t.offset.y == 0;
}

Transform moveBy(Point offset) {
  Transform move;
  move.offset = offset;
  return move;
}

// "%SFA2B1*%" scales the image after the mirror and before the rotation;
// true when the shapes could only come near what it makes.
bool placeOnImage(const ImagePlacement& image, Shape& shape) {
  if (!image.stretches) {
    if (!isIdentity(image.whole)) shape = transformed(shape, image.whole);
    return false;
  }
  // A stretched arc can be hundreds of steps: no copy of them is made
  // where nothing turns or moves the image.
  if (!isIdentity(image.beforeStretch)) shape = transformed(shape, image.beforeStretch);
  Stretched placed = stretched(shape, image.stretch, stretchStepError);
  shape = isIdentity(image.afterStretch) ? std::move(placed.shape)
                                         : transformed(placed.shape, image.afterStretch);
  return placed.approximated;
}

// Places the object on the image and sends it.
void sendPlaced(ReaderState& state, Object& object) {
  const bool approximated = placeOnImage(state.toImage, object.shape);
  // Scales upon scales (a block flashed at %LS1000000 into another) can
  // overflow; such an object has no place on any board.
  if (!isFinite(object.shape)) {
    warn(state, object.line, "object too large to place dropped");
    return;
  }
  // A negative image is dark where nothing is drawn: what the file draws
  // dark is clear on it, and the other way round.
  if (state.image.negative) object.polarity = turnedOver(object.polarity);
  ++state.counts.objects;
  if (approximated) ++state.counts.approximations;
  if (state.sink.object) state.sink.object(object);
}

// A run of draws under "%SFA2B1*%": each arc may become hundreds of steps,
// so the run is sent in pieces that join, none of more than the segments a
// run holds once stretched, and the memory stays flat.
void sendStretchedStroke(ReaderState& state, const Object& object, const Stroke& stroke) {
  Object piece{Stroke{{stroke.path.start, {}}, stroke.pen}, object.polarity, object.target,
               object.line};
  std::size_t pieceSegments = 0;
  Point last = stroke.path.start;
  for (const Segment& segment : stroke.path.segments) {
    const auto steps = static_cast<std::size_t>(
        stretchedSegments(last, segment, state.toImage.stretch, stretchStepError));
    Path& path = std::get<Stroke>(piece.shape).path;
    if (pieceSegments != 0 && pieceSegments + steps > mostStretchedSegments) {
      Object full = piece;
      sendPlaced(state, full);
      path.start = last;
      path.segments.clear();
      pieceSegments = 0;
    }
    path.segments.push_back(segment);
    pieceSegments += steps;
    last = segment.to;
  }
  sendPlaced(state, piece);
}

// The open block takes no more: copying into it only drops. A block of
// millions flashed a hundred times into another would copy every dropped
// object (a kilobyte of file, seconds of work per flash).
bool droppingCopies(const ReaderState& state) {
  return !state.openBlocks.empty() && state.openBlocks.back().full;
}

}  // namespace

void emitObject(ReaderState& state, Object&& object) {
  if (!state.unitReported) stateUnit(state, Unit::inch);
  if (!state.openBlocks.empty()) {
    OpenBlock& block = state.openBlocks.back();
    if (block.objects.size() < mostKeptObjects) {
      block.objects.push_back(std::move(object));
    } else if (!block.full) {
      block.full = true;
      warn(state, object.line,
           "block of more than " + std::to_string(mostKeptObjects) + " objects: the rest dropped");
    }
    return;
  }
  const Stroke* stroke = std::get_if<Stroke>(&object.shape);
  if (state.toImage.stretches && stroke) return sendStretchedStroke(state, object, *stroke);
  sendPlaced(state, object);
}

void openStepRepeat(ReaderState& state, std::uint64_t line, int xCopies, int yCopies, Point step) {
  OpenBlock block;
  block.kind = OpenBlock::Kind::stepRepeat;
  block.line = line;
  block.xCopies = xCopies;
  block.yCopies = yCopies;
  block.step = step;
  state.openBlocks.push_back(std::move(block));
}

bool closeStepRepeat(ReaderState& state) {
  if (state.openBlocks.empty() || state.openBlocks.back().kind != OpenBlock::Kind::stepRepeat) {
    return false;
  }
  const OpenBlock block = std::move(state.openBlocks.back());
  state.openBlocks.pop_back();
  // Blocks flashed into blocks multiply; a file that asks for more copies
  // than any panel holds gets its first copy only.
  const double wanted = static_cast<double>(block.xCopies) * block.yCopies *
                        static_cast<double>(block.objects.size());
  const bool tooMany = wanted > mostCopiedObjects;
  if (tooMany) {
    warn(state, block.line,
         "step and repeat of more than " + std::to_string(mostCopiedObjects) +
             " objects: only its first copy sent");
  }
  // Copy by copy, each with its objects in the order the file drew them,
  // so that clear objects still cover only the dark ones of their copy.
  for (int row = 0; row < (tooMany ? 1 : block.yCopies); ++row) {
    for (int column = 0; column < (tooMany ? 1 : block.xCopies); ++column) {
      // "%SRX10000Y10000I1J1*%" reads no input while it copies: without this
      // an interrupt would wait for all its copies.
      if (state.sink.poll) state.sink.poll();
      const Transform move = moveBy({column * block.step.x, row * block.step.y});
      for (const Object& object : block.objects) {
        if (droppingCopies(state)) return true;
        Object copy = object;
        if (row != 0 || column != 0) copy.shape = transformed(object.shape, move);
        emitObject(state, std::move(copy));
      }
    }
  }
  return true;
}

void openApertureBlock(ReaderState& state, std::uint64_t line, int dCode) {
  OpenBlock block;
  block.kind = OpenBlock::Kind::aperture;
  block.line = line;
  block.dCode = dCode;
  state.openBlocks.push_back(std::move(block));
}

bool closeApertureBlock(ReaderState& state) {
  bool anyOpen = false;
  for (const OpenBlock& block : state.openBlocks) {
    anyOpen = anyOpen || block.kind == OpenBlock::Kind::aperture;
  }
  if (!anyOpen) return false;
  while (closeStepRepeat(state)) {
  }
  OpenBlock block = std::move(state.openBlocks.back());
  state.openBlocks.pop_back();
  Aperture aperture;
  aperture.info.dCode = block.dCode;
  aperture.info.shape = "block";
  aperture.strokesExactly = false;
  aperture.block = std::make_shared<const std::vector<Object>>(std::move(block.objects));
  if (state.sink.aperture) state.sink.aperture(aperture.info);
  state.apertures.apertures[block.dCode] = std::move(aperture);
  return true;
}

void flashBlock(ReaderState& state, const Aperture& aperture, Point at, std::uint64_t line) {
  Transform place = state.apertureTransform;
  place.offset = at;
  for (const Object& object : *aperture.block) {
    if (droppingCopies(state)) return;
    // The objects of a block belong to the net of the flash that places them.
    Object copy{transformed(object.shape, place), object.polarity, Target::padLayer, line,
                state.nets.current};
    if (state.polarity == Polarity::clear) copy.polarity = turnedOver(copy.polarity);
    emitObject(state, std::move(copy));
  }
}

void closeOpenBlocks(ReaderState& state) {
  while (!state.openBlocks.empty()) {
    if (closeStepRepeat(state)) continue;
    warn(state, state.openBlocks.back().line,
         "block aperture %ABD" + std::to_string(state.openBlocks.back().dCode) +
             "*% without its closing %AB*% at the end of the file dropped");
    state.openBlocks.pop_back();
  }
}

void updateImageTransform(ReaderState& state) {
  state.toImage = imagePlacement(state.image);
}

}  // namespace plotvex::exact
