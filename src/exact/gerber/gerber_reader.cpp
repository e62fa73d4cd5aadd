// Exact mode's reader of the whole Gerber format: bytes in, placed objects out.
#include "exact/gerber/gerber_reader.h"

#include <string>
#include <utility>

#include "exact/gerber/data_block.h"
#include "exact/gerber/extended_commands.h"
#include "exact/gerber/operations.h"
#include "exact/gerber/placement.h"
#include "exact/gerber/reader_state.h"

namespace plotvex::exact {

// Feeds incoming bytes to the scanner and hands each completed block to the data or the extended
// command runner, all of them working on the one ReaderState. Warnings and the unit go to the sink
// through helpers that also update that state. What is still open is closed by the block that sets
// `ended`, or by finish() when none did.
void warn(ReaderState& state, std::uint64_t line, std::string_view message) {
  ++state.counts.warnings;
  if (state.sink.warning) state.sink.warning(line, message);
}

void stateUnit(ReaderState& state, Unit unit) {
  // The first unit stated is the one reported: a later %MO still changes state.unit, but the sink
  // is not told again.
  if (state.unitReported) return;
  state.unitReported = true;
  if (state.sink.unit) state.sink.unit(unit);
}

double millimetresPerUnit(const ReaderState& state) {
  return millimetresPer(state.unit);
}

struct GerberReader::State {
  ReaderState reader;
  bool finished = false;
};

namespace {

// M02 ends the drawing: what is still open goes out at once.
void closeEverything(ReaderState& state) {
  finishOperations(state, state.scanner.lines());
  closeOpenBlocks(state);
}

}  // namespace

GerberReader::GerberReader(Sink sink) : state_(std::make_unique<State>()) {
  state_->reader.sink = std::move(sink);
}

GerberReader::~GerberReader() = default;

void GerberReader::feed(std::string_view bytes) {
  ReaderState& state = state_->reader;
  if (state.ended || state_->finished) return;
  state.scanner.feed(
      bytes,
      [&state](const ScannedBlock& block) {
        if (block.kind == ScannedBlock::Kind::data) {
          runDataBlock(state, block.text, block.line);
        } else {
          runExtendedCommand(state, block.text, block.line);
        }
        if (state.ended) closeEverything(state);
        // False once the drawing has ended, so that the scanner hands over no further blocks.
        return !state.ended;
      },
      [&state](std::uint64_t line, std::string_view message) { warn(state, line, message); });
  state.counts.lines = state.scanner.lines();
}

void GerberReader::finish() {
  ReaderState& state = state_->reader;
  if (state_->finished) return;
  // Set before the work, so a second call does nothing and a later feed() returns at once.
  state_->finished = true;
  if (!state.ended) {
    state.scanner.finish(
        [&state](std::uint64_t line, std::string_view message) { warn(state, line, message); });
    closeEverything(state);
    warn(state, state.scanner.lines(), "no M02 at the end of the file");
  }
  state.counts.lines = state.scanner.lines();
  // A file that never stated a unit is reported as inches; otherwise this does nothing.
  stateUnit(state, Unit::inch);
}

bool GerberReader::ended() const {
  return state_->reader.ended;
}

bool GerberReader::negativeImage() const {
  return state_->reader.image.negative;
}

const ReaderCounts& GerberReader::counts() const {
  return state_->reader.counts;
}

}  // namespace plotvex::exact
