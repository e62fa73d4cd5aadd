// Where objects go: into the open %SR or %AB block, or out to the sink through the image transform.
#pragma once

#include <cstdint>

#include "exact/gerber/reader_state.h"

namespace plotvex::exact {

// Keeps the object in the innermost open block (taking it over), or places
// it on the image and sends it (a run of draws under a stretch in pieces);
// an object sent is left placed or as it came, so that the caller may use
// its room again.
void emitObject(ReaderState& state, Object&& object);

// "%SRX3Y2I5J4*%": the objects up to the next %SR are copied 3 by 2 times,
// 5 apart along X and 4 along Y (step in millimetres).
void openStepRepeat(ReaderState& state, std::uint64_t line, int xCopies, int yCopies, Point step);
// "%SR*%" or the next %SR: sends every copy of the open step and repeat.
// False when none is open.
bool closeStepRepeat(ReaderState& state);

// "%ABD12*%": the objects up to "%AB*%" become the aperture D12.
void openApertureBlock(ReaderState& state, std::uint64_t line, int dCode);
// "%AB*%": a step and repeat still open inside is closed first. False when
// no block aperture is open.
bool closeApertureBlock(ReaderState& state);

// A flash of a block aperture: its objects placed at the point with the
// aperture transform, their polarity turned over under %LPC.
void flashBlock(ReaderState& state, const Aperture& aperture, Point at, std::uint64_t line);

// The end of the file: a step and repeat still open is sent, a block
// aperture still open is dropped with a warning.
void closeOpenBlocks(ReaderState& state);

// Recomputes the image transform after an image command changed it.
void updateImageTransform(ReaderState& state);

}  // namespace plotvex::exact
