// The operations D01, D02 and D03: runs of draws as strokes, regions as areas, flashes as shapes.
#pragma once

#include <cstdint>

#include "exact/gerber/reader_state.h"

namespace plotvex::exact {

// D01 to `to` (millimetres) with the I and J offsets, in the current
// interpolation mode: a segment of the open stroke, or of the region's contour.
void drawTo(ReaderState& state, Point to, Point offset, std::uint64_t line);
// D02: ends the run of draws; inside a region it starts another contour.
void moveTo(ReaderState& state, Point to, std::uint64_t line);
// D03: the current aperture's shapes, or its block, placed at the point.
void flashAt(ReaderState& state, Point at, std::uint64_t line);

// "G54D12" or "D12": later operations use D12.
void selectAperture(ReaderState& state, int dCode);

// G36 and G37.
void beginRegion(ReaderState& state, std::uint64_t line);
void endRegion(ReaderState& state, std::uint64_t line);

// Sends the run of draws read so far as one stroke.
void flushStroke(ReaderState& state);

// The end of the file: the open stroke and an open region are sent.
void finishOperations(ReaderState& state, std::uint64_t line);

}  // namespace plotvex::exact
