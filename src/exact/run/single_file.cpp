// Exact mode's run: the open Gerber file through reader and writer into the open script.
#include "exact/run/single_file.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/channels.h"
#include "core/converter_state.h"
#include "core/failures.h"
#include "core/screen.h"
#include "exact/eagle/script_writer.h"
#include "exact/gerber/clear_survey.h"
#include "exact/gerber/gerber_reader.h"
#include "exact/layers/clear_cut.h"
#include "exact/run/copper_signals.h"
#include "exact/run/report_text.h"
#include "exact/shapes/extent.h"
#include "exact/shapes/limit_reached.h"
#include "exact/shapes/outlines.h"
#include "exact/shapes/transform.h"

namespace plotvex {

namespace {

using exact::report::counted;

// The writer's text goes to the script once it holds this much: the size
// the script channel writes at, so that neither holds much more.
constexpr std::size_t kFlushSize = 1 << 16;
// A damaged file can hold a warning on every line: the screen shows the
// first ones and the summary counts them all.
constexpr std::uint64_t kWarningsShown = 200;
// The shapes kept to cut clear ones out of them may take this much memory:
// many times what the largest real file needs.
constexpr int kMebibyteShift = 20;
constexpr std::size_t kKeptShapesLimit = std::size_t{512} << kMebibyteShift;
// Curves of the shapes cut are followed to a micrometre.
constexpr double kCutChordErrorMm = 0.005;

// A file with %IJ is read twice: the first time from the %IJ on only to
// measure the image (nothing is kept but its box), the second time to draw
// it, moved as the justification says. Memory stays flat either way.
enum class Pass : std::uint8_t { drawing, measuring, drawingJustified };

struct ExactRun {
  ConverterState& state;
  exact::ScriptWriter writer;
  UnitSetup unitSetup;
  bool unitWritten = false;
  std::uint64_t warnings = 0;
  // What the reader could only come near, in the objects it sent to be drawn.
  std::uint64_t readerApproximations = 0;
  Pass pass = Pass::drawing;
  exact::Justification justification = {};
  exact::Extent extent = {};
  exact::Transform shift = {};
  // Comments written before the %IJ: the drawing pass does not write them again.
  std::uint64_t commentsWritten = 0;
  std::uint64_t commentsSeen = 0;
  // Set when the file may draw clear: its objects are kept until its end.
  std::unique_ptr<exact::ClearCutter> cutter = nullptr;
  bool negative = false;
  // Objects handed on to be drawn, whether written at once or kept to be cut
  // or named.
  std::uint64_t delivered = 0;
  // --max-objects, 0 for none, and the objects of this reading as it counts them.
  std::uint64_t maxObjects = 0;
  std::uint64_t objectsCounted = 0;
  // Set when the wire or the pad layer is a signal layer: the copper there
  // goes under signals.
  std::unique_ptr<CopperSignals> copper = nullptr;
  // The first reading of a board's copper: nothing is written or shown.
  bool surveying = false;
};

void flushScript(ExactRun& run) {
  std::string& text = run.writer.text();
  if (text.empty()) return;
  if (!run.surveying) scriptOut(run.state).text(text);
  text.clear();
}

// The default mode's unit setup (GRID line, sizes, layer settings) at the
// file's first unit statement.
void writeUnit(ExactRun& run, exact::Unit unit) {
  if (run.unitWritten) return;
  run.unitWritten = true;
  flushScript(run);
  run.unitSetup(run.state, unit == exact::Unit::inch);
  run.writer.setUnit(unit);
}

int shapeIndex(const std::string& shape) {
  if (shape == "C") return shape::kCircle;
  if (shape == "R") return shape::kRectangle;
  if (shape == "O") return shape::kObround;
  if (shape == "P") return shape::kPolygon;
  return shape::kMacro;
}

// "%ADD10C,0.5X0.2*%" fills row 10 as the default mode does: the shape and
// the two sizes as written (a circle's diameter twice, a polygon's outer
// diameter twice, a macro its shape only). A D-code beyond the table is
// drawn but not listed.
void recordAperture(ConverterState& state, const exact::ApertureInfo& info) {
  if (info.dCode < 0 || info.dCode >= ApertureTable::kRows) return;
  const int shape = shapeIndex(info.shape);
  apertureCell(state.apertures, info.dCode, kShapeColumn) = static_cast<float>(shape);
  const auto& p = info.parameters;
  if (shape != shape::kMacro && !p.empty()) {
    const bool twoSizes = (shape == shape::kRectangle || shape == shape::kObround) && p.size() >= 2;
    apertureCell(state.apertures, info.dCode, kSizeXColumn) = static_cast<float>(p[0]);
    apertureCell(state.apertures, info.dCode, kSizeYColumn) =
        static_cast<float>(twoSizes ? p[1] : p[0]);
  }
  state.highestDCode =
      std::max<std::int16_t>(state.highestDCode, static_cast<std::int16_t>(info.dCode));
}

void showWarning(ExactRun& run, std::uint64_t line, std::string_view message) {
  ++run.warnings;
  if (run.surveying || run.warnings > kWarningsShown) return;
  newLineIfOpen(run.state);
  showLine(run.state, "line " + std::to_string(line) + ": " + std::string(message));
  if (run.warnings == kWarningsShown) {
    showLine(run.state, "further warnings are counted, not shown");
  }
}

void showSummary(ExactRun& run, bool endedByM02) {
  ConverterState& state = run.state;
  const exact::WriterCounts& c = run.writer.counts();
  newLineIfOpen(state);
  if (endedByM02) showLine(state, "End Gerber to Eagle converter");
  showLine(state, "Exact mode: " + counted(c.objects, "object", "objects") + " written, " +
                      counted(run.warnings, "warning", "warnings") + ", " +
                      counted(c.approximations + run.readerApproximations, "approximation",
                              "approximations"));
  if (c.contoursNotSplit != 0) {
    showLine(state, counted(c.contoursNotSplit, "outline", "outlines") +
                        " with holes left uncut on a signal layer (RATSNEST may refuse them)");
  }
}

// Only a justification before the first object can move the whole image;
// while measuring, a later one stands in for it, as the last one rules.
bool justify(ExactRun& run, const exact::Justification& justification) {
  if (run.pass == Pass::drawingJustified) return true;
  if (run.pass == Pass::drawing && run.delivered != 0) return false;
  run.pass = Pass::measuring;
  run.justification = justification;
  return true;
}

void writeNamed(ExactRun& run, const exact::Object& object, std::string_view signal) {
  if (run.surveying) return;
  run.writer.write(object, signal);
  if (run.writer.text().size() >= kFlushSize) flushScript(run);
}

void writeObject(ExactRun& run, const exact::Object& object) {
  if (run.copper && run.copper->take(object)) return;
  writeNamed(run, object, {});
}

void deliver(ExactRun& run, const exact::Object& object) {
  ++run.delivered;
  if (!run.cutter) return writeObject(run, object);
  if (run.cutter->take(object)) return;
  throw exact::LimitReached{"the memory limit of exact mode",
                            "the shapes kept to cut the file's clear ones out of what lies under "
                            "them would take more than " +
                                std::to_string(kKeptShapesLimit >> kMebibyteShift) + " MiB",
                            object.line};
}

std::uint64_t segmentsOf(const exact::Shape& shape) {
  if (const auto* stroke = std::get_if<exact::Stroke>(&shape)) {
    if (stroke->pen.kind != exact::Pen::Kind::rectangle) return stroke->path.segments.size();
    // A rectangle pen follows an arc in straight steps, each a polygon.
    std::uint64_t pieces = 0;
    exact::Point last = stroke->path.start;
    for (const exact::Segment& s : stroke->path.segments) {
      pieces += s.sweepDegrees == 0 ? 1
                                    : static_cast<std::uint64_t>(exact::script::sweptRectangleSteps(
                                          last, s, exact::kArcStepErrorMm));
      last = s.to;
    }
    return pieces;
  }
  std::uint64_t segments = 0;
  if (const auto* area = std::get_if<exact::Area>(&shape)) {
    for (const exact::Path& contour : area->contours) segments += contour.segments.size();
  }
  return segments;
}

// The limit counts what the script will hold: a flash as one object, a draw
// or an outline as one for each segment (an arc drawn with a rectangle as
// one for each of its steps), since one region of 1000 points copied by
// "%SRX10000Y1000*%" would write hundreds of gigabytes in ten million objects.
void countObject(ExactRun& run, const exact::Object& object) {
  run.objectsCounted += std::max<std::uint64_t>(1, segmentsOf(object.shape));
  if (run.maxObjects == 0 || run.objectsCounted <= run.maxObjects) return;
  throw exact::LimitReached{
      "the object limit of exact mode",
      "the file asks for more than " + std::to_string(run.maxObjects) +
          " objects, counting each segment of a draw or outline (--max-objects N raises the "
          "limit, 0 lifts it)",
      object.line};
}

void takeObject(ExactRun& run, const exact::Object& object) {
  // Counted in every reading, the measuring one too: a file that asks for
  // 10^12 objects ends at the limit, whichever reading meets it.
  countObject(run, object);
  if (run.pass == Pass::measuring) return exact::extend(run.extent, object.shape);
  // The reader states the unit before the first object; should it not,
  // the file is read in inch as the format says.
  if (!run.unitWritten) writeUnit(run, exact::Unit::inch);
  if (run.pass == Pass::drawingJustified) {
    exact::Object moved = object;
    moved.shape = exact::transformed(object.shape, run.shift);
    deliver(run, moved);
  } else {
    deliver(run, object);
  }
  // One block can send millions of objects ("%SRX1000Y1000...*%" closed
  // by "%SR*%"): the text goes out as it grows, not at the next piece.
  if (run.writer.text().size() >= kFlushSize) flushScript(run);
}

void takeComment(ExactRun& run, std::string_view text) {
  if (run.pass == Pass::measuring) return;
  if (run.pass == Pass::drawingJustified && ++run.commentsSeen <= run.commentsWritten) return;
  ++run.commentsWritten;
  run.writer.comment(text);
}

// Reads the Gerber file from where its channel stands to M02 or its end;
// true when M02 ended it.
bool readGerber(ExactRun& run) {
  ConverterState& state = run.state;
  exact::Sink sink;
  sink.unit = [&run](exact::Unit unit) { writeUnit(run, unit); };
  sink.object = [&run](const exact::Object& object) { takeObject(run, object); };
  sink.comment = [&run](std::string_view text) { takeComment(run, text); };
  sink.aperture = [&state](const exact::ApertureInfo& info) { recordAperture(state, info); };
  sink.justify = [&run](const exact::Justification& j) { return justify(run, j); };
  sink.poll = [] { stopIfInterrupted(); };
  if (run.copper) {
    sink.net = [&run](exact::NetId id, std::string_view name) { run.copper->net(id, name); };
  }
  // The second reading shows nothing the first one showed.
  if (run.pass != Pass::drawingJustified) {
    sink.warning = [&run](std::uint64_t line, std::string_view message) {
      showWarning(run, line, message);
    };
  }
  exact::GerberReader reader(std::move(sink));
  run.objectsCounted = 0;
  while (!reader.ended()) {
    const std::string_view piece = readChannelPiece(state, kGerberChannel);
    if (piece.empty()) break;
    reader.feed(piece);
    state.lineNumber = static_cast<float>(reader.counts().lines);
    if (run.writer.text().size() >= kFlushSize) flushScript(run);
  }
  const bool endedByM02 = reader.ended();
  reader.finish();
  run.negative = reader.negativeImage();
  // A reading that only measured the image drew none of its objects.
  if (run.pass != Pass::measuring) run.readerApproximations += reader.counts().approximations;
  return endedByM02;
}

// A look over the whole file for the words that draw clear; the channel is
// opened again at its start.
bool mayDrawClear(ConverterState& state) {
  exact::ClearSurvey survey;
  while (!survey.mayHaveClearShapes()) {
    const std::string_view piece = readChannelPiece(state, kGerberChannel);
    if (piece.empty()) break;
    survey.feed(piece);
  }
  closeChannel(state, kGerberChannel);
  openForReading(state, kGerberChannel, state.gerberFileName);
  return survey.mayHaveClearShapes();
}

// Cuts what the file draws clear out of what it drew before, and writes
// what is left.
void cutAndWrite(ExactRun& run) {
  if (!run.cutter) return;
  run.cutter->setNegative(run.negative);
  run.cutter->finish({run.writer.gridStepsPerMm(), kCutChordErrorMm});
  const exact::ClearCutCounts& c = run.cutter->counts();
  if (c.clearObjects != 0 && !run.surveying) {
    newLineIfOpen(run.state);
    showLine(run.state, counted(c.clearObjects, "clear shape", "clear shapes") + " cut out of " +
                            counted(c.darkCut, "dark object", "dark objects") + ", left as " +
                            counted(c.pieces, "polygon", "polygons"));
  }
}

// Names the copper that waited for its pieces, and tells of the nets in
// PLVNOTES.SCR.
void nameAndNote(ExactRun& run) {
  if (!run.copper) return;
  run.copper->finish();
  flushScript(run);
  if (run.surveying) return;
  for (const std::string& line : run.copper->noteLines(run.state.gerberFileName)) {
    channelOut(run.state, kNotesChannel).text(line).end();
  }
}

void showCopper(ExactRun& run) {
  if (!run.copper || run.surveying) return;
  for (const std::string& line : run.copper->screenLines()) showLine(run.state, line);
}

// Reads the whole file, twice when a justification asks for it; true when
// M02 ended it.
bool readWholeGerber(ExactRun& run) {
  ConverterState& state = run.state;
  bool endedByM02 = readGerber(run);
  if (run.pass == Pass::measuring) {
    run.shift.offset = exact::justifiedShift(run.extent, run.justification);
    run.pass = Pass::drawingJustified;
    closeChannel(state, kGerberChannel);
    openForReading(state, kGerberChannel, state.gerberFileName);
    endedByM02 = readGerber(run);
  }
  return endedByM02;
}

// The reading stopped at a limit: the whole commands written so far stay
// (and the copper of the signal layers read so far, under one signal),
// a comment line ends the script saying where and why, and the run stops
// like the default mode's stops, without closing lines or aperture table.
// What the clear cut keeps is not cut: that is the work a limit ends.
[[noreturn]] void stopAtLimit(ExactRun& run, const exact::LimitReached& limit) {
  ConverterState& state = run.state;
  const std::string where = "at line " + std::to_string(limit.line) + ": " + limit.message;
  if (run.copper) run.copper->writeWhatWaits();
  run.writer.comment("STOP in " + limit.place + " " + where);
  flushScript(run);
  showSummary(run, false);
  showLine(state, "Exact mode stops " + where);
  stopProgram(limit.place);
}

// The first reading of a board's copper writes no unit setup.
void noUnitSetup(ConverterState&, bool) {}

}  // namespace

void runExactConversion(ConverterState& state, UnitSetup unitSetup, const BoardReading* board) {
  const bool surveying = board && board->surveying;
  ExactRun run{state, exact::ScriptWriter(state.wireLayer, state.padLayer),
               surveying ? noUnitSetup : unitSetup};
  run.maxObjects = state.maxObjects;
  run.surveying = surveying;
  exact::script::SignalNames ownNames;
  if (CopperSignals::anySignalLayer(state.wireLayer, state.padLayer)) {
    run.copper = std::make_unique<CopperSignals>(
        state.wireLayer, state.padLayer, board ? board->names : ownNames,
        [&run](const exact::Object& object, std::string_view signal) {
          writeNamed(run, object, signal);
        });
    if (board) run.copper->joinVias(board->vias, board->file, state.gerberFileName, surveying);
  }
  if (mayDrawClear(state)) {
    run.cutter = std::make_unique<exact::ClearCutter>(
        [&run](const exact::Object& object) { writeObject(run, object); }, kKeptShapesLimit,
        exact::cutLimitsFor(state.maxObjects, kDefaultMaxObjects));
  }
  bool endedByM02 = false;
  try {
    endedByM02 = readWholeGerber(run);
    cutAndWrite(run);
  } catch (const exact::LimitReached& limit) {
    // The second reading meets the limit again and stops there.
    if (surveying) return;
    stopAtLimit(run, limit);
  }
  nameAndNote(run);
  run.writer.finish();
  flushScript(run);
  if (surveying) return;
  showSummary(run, endedByM02);
  showCopper(run);
}

}  // namespace plotvex
