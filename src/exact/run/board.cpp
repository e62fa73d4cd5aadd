// Exact mode's board run: every file of a board into one script.
#include "exact/run/board.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/channels.h"
#include "core/converter_state.h"
#include "core/failures.h"
#include "core/screen.h"
#include "exact/eagle/drill_commands.h"
#include "exact/eagle/script_commands.h"
#include "exact/eagle/script_numbers.h"
#include "exact/eagle/signal_names.h"
#include "exact/excellon/excellon_reader.h"
#include "exact/gerber/gerber_reader.h"
#include "exact/preview/svg_preview.h"
#include "exact/run/copper_signals.h"
#include "exact/run/layer_map.h"
#include "exact/run/report_text.h"
#include "exact/run/survey.h"
#include "exact/run/via_signals.h"
#include "exact/shapes/drills.h"
#include "platform/process.h"

namespace plotvex {

namespace {

using exact::report::commentText;
using exact::report::counted;

namespace fs = std::filesystem;

// The drill text goes to the script once it holds this much.
constexpr std::size_t kFlushSize = 1 << 16;
// Drill warnings shown for each file; the rest are counted.
constexpr std::uint64_t kDrillWarningsShown = 50;
constexpr std::string_view kNotesName = "PLVNOTES.SCR";

struct Input {
  fs::path path;
  exact::BoardFile file;
};

std::string readHead(ConverterState& state, const fs::path& path) {
  std::string head;
  openForReading(state, kGerberChannel, path.string());
  while (head.size() < exact::kSurveyHeadBytes) {
    const std::string_view piece = readChannelPiece(state, kGerberChannel);
    if (piece.empty()) break;
    head.append(piece.substr(0, exact::kSurveyHeadBytes - head.size()));
  }
  closeChannel(state, kGerberChannel);
  return head;
}

// The stem the board's files share ("glasgow" of glasgow-F_Cu.gtl and
// glasgow.drl), without the separator after it; empty when they share none.
std::string sharedStem(const std::vector<Input>& inputs) {
  std::optional<std::string> shared;
  for (const Input& input : inputs) {
    if (input.file.survey.kind == exact::FileKind::other) continue;
    const std::string stem = input.path.stem().string();
    if (!shared) {
      shared = stem;
      continue;
    }
    std::size_t same = 0;
    while (same < shared->size() && same < stem.size() && (*shared)[same] == stem[same]) ++same;
    shared->resize(same);
  }
  std::string stem = shared.value_or("");
  while (!stem.empty() && std::string_view("-_. ").find(stem.back()) != std::string_view::npos) {
    stem.pop_back();
  }
  return stem;
}

std::string folderName(const fs::path& folder) {
  std::error_code error;
  fs::path absolute = fs::absolute(folder.empty() ? fs::path(".") : folder, error);
  if (error) absolute = folder;
  absolute = absolute.lexically_normal();
  std::string name = absolute.filename().string();
  if (name.empty()) name = absolute.parent_path().filename().string();
  return name.empty() ? "BOARD" : name;
}

std::string sourceText(exact::LayerSource source) {
  switch (source) {
    case exact::LayerSource::attribute:
      return "from its attribute";
    case exact::LayerSource::jobFile:
      return "from the job file";
    case exact::LayerSource::name:
      return "from its name";
    case exact::LayerSource::option:
      return "from --layer";
    case exact::LayerSource::none:
      return "nothing says which: a user layer";
  }
  return {};
}

struct DrillRun {
  ConverterState& state;
  exact::DrillCommands commands;
  std::string text;
  std::uint64_t warnings = 0;
};

void flushDrills(DrillRun& run) {
  if (run.text.empty()) return;
  scriptOut(run.state).text(run.text);
  run.text.clear();
}

void takeDrill(DrillRun& run, const exact::Drill& drill) {
  run.commands.write(drill, run.text);
  if (run.text.size() >= kFlushSize) flushDrills(run);
}

void drillWarning(DrillRun& run, std::uint64_t line, std::string_view message) {
  ++run.warnings;
  if (run.warnings > kDrillWarningsShown) return;
  newLineIfOpen(run.state);
  showLine(run.state, "line " + std::to_string(line) + ": " + std::string(message));
}

// What a drill file's reading hands on: each hole and slot, and each warning.
struct DrillTaker {
  std::function<void(const exact::Drill&)> drill;
  std::function<void(std::uint64_t line, std::string_view message)> warning;
};

// A drill file written as Gerber: every flash a hole of the flash's size,
// every draw a slot of its pen's width.
void gerberDrills(const DrillTaker& taker, const exact::Object& object, exact::Plating plating) {
  exact::Drill drill;
  drill.plating = plating;
  drill.line = object.line;
  if (const auto* disc = std::get_if<exact::Disc>(&object.shape)) {
    drill.at = drill.to = disc->centre;
    drill.diameter = disc->diameter;
    return taker.drill(drill);
  }
  if (const auto* stroke = std::get_if<exact::Stroke>(&object.shape)) {
    drill.kind = exact::Drill::Kind::slot;
    drill.diameter = stroke->pen.width;
    exact::Point from = stroke->path.start;
    for (const exact::Segment& segment : stroke->path.segments) {
      drill.at = from;
      drill.to = segment.to;
      taker.drill(drill);
      from = segment.to;
    }
    return;
  }
  taker.warning(object.line, "a drill file draws something that is no hole: skipped");
}

// A slot whose ends fall on one point as the script writes them (G85 from
// a point to itself) is a round hole: a WIRE of one point draws nothing.
exact::Drill asWritten(exact::Drill drill) {
  if (drill.kind == exact::Drill::Kind::slot &&
      exact::script::toFixed(drill.at.x) == exact::script::toFixed(drill.to.x) &&
      exact::script::toFixed(drill.at.y) == exact::script::toFixed(drill.to.y)) {
    drill.kind = exact::Drill::Kind::hit;
  }
  return drill;
}

// Streams one drill file: Excellon, or Gerber.
void readDrills(ConverterState& state, const Input& input, const DrillTaker& given) {
  const DrillTaker taker{[&given](const exact::Drill& drill) { given.drill(asWritten(drill)); },
                         given.warning};
  const exact::FileSurvey& survey = input.file.survey;
  openForReading(state, kGerberChannel, input.path.string());
  if (survey.kind == exact::FileKind::excellon) {
    exact::DrillSink sink;
    sink.drill = taker.drill;
    sink.warning = taker.warning;
    exact::ExcellonReader reader(std::move(sink), exact::platingOf({}, input.file.name));
    for (;;) {
      const std::string_view piece = readChannelPiece(state, kGerberChannel);
      if (piece.empty()) break;
      reader.feed(piece);
    }
    reader.finish();
  } else {
    const exact::Plating plating = exact::platingOf(survey.fileFunction, input.file.name);
    exact::Sink sink;
    sink.object = [&taker, plating](const exact::Object& object) {
      gerberDrills(taker, object, plating);
    };
    sink.poll = [] { stopIfInterrupted(); };
    sink.warning = taker.warning;
    exact::GerberReader reader(std::move(sink));
    while (!reader.ended()) {
      const std::string_view piece = readChannelPiece(state, kGerberChannel);
      if (piece.empty()) break;
      reader.feed(piece);
    }
    reader.finish();
  }
  closeChannel(state, kGerberChannel);
}

// Streams one drill file into the script.
void convertDrills(ConverterState& state, const Input& input, DrillRun& run) {
  readDrills(
      state, input,
      {[&run](const exact::Drill& drill) { takeDrill(run, drill); },
       [&run](std::uint64_t line, std::string_view message) { drillWarning(run, line, message); }});
  flushDrills(run);
  if (run.warnings > kDrillWarningsShown) {
    showLine(state, std::to_string(run.warnings) + " warnings in all");
  }
}

// A plated hole is a via, and looked for in the copper.
bool isVia(const exact::Drill& drill) {
  return drill.kind == exact::Drill::Kind::hit && drill.plating == exact::Plating::plated;
}

// The plated holes of the drill files, before the copper is read; their
// warnings are shown when the files are converted.
void collectVias(ConverterState& state, const Input& input, ViaSignals& vias) {
  readDrills(state, input,
             {[&vias](const exact::Drill& drill) {
                if (isVia(drill)) vias.addHole(drill);
              },
              [](std::uint64_t, std::string_view) {}});
}

// The signals the vias are written under, as they are written.
struct ViaNaming {
  ConverterState& state;
  const ViaSignals& vias;
  exact::script::SignalNames& names;
  std::string file;  // the drill file's name
  std::uint32_t next = 0;
  std::uint64_t onCopper = 0;
  std::uint64_t twoSignals = 0;
  // The vias that meet no copper: each a signal of its own.
  std::uint64_t alone = 0;
  std::string firstAlone;
  std::string lastAlone;
};

// The via takes the signal of the copper it meets (the first where it meets
// two, told in PLVNOTES.SCR); one that meets none a name of its own, so
// that the editor makes no connection the copper does not make.
std::string signalOfVia(ViaNaming& naming, const exact::Drill& drill) {
  const std::uint32_t probe = naming.next++;
  const std::string_view signal = naming.vias.signalOf(probe);
  if (signal.empty()) {
    std::string own = naming.names.nextPiece();
    if (naming.alone++ == 0) naming.firstAlone = own;
    naming.lastAlone = own;
    return own;
  }
  ++naming.onCopper;
  if (const std::string_view other = naming.vias.otherSignal(probe); !other.empty()) {
    if (naming.twoSignals++ == 0) {
      channelOut(naming.state, kNotesChannel)
          .text("# vias meeting the copper of two signals, written under the first")
          .end();
    }
    std::string line = "# the via at (";
    exact::script::appendScriptNumber(line, drill.at.x);
    line += " ";
    exact::script::appendScriptNumber(line, drill.at.y);
    line += "), " + commentText(naming.file) + " line " + std::to_string(drill.line) + ": ";
    exact::script::appendQuotedName(line, signal);
    line += ", meeting ";
    exact::script::appendQuotedName(line, other);
    line += " too";
    channelOut(naming.state, kNotesChannel).text(line).end();
  }
  return std::string(signal);
}

// What the vias joined: on the screen, and the open nets in PLVNOTES.SCR.
void showVias(const ViaNaming& naming) {
  ConverterState& state = naming.state;
  if (naming.next == 0) return;
  std::string line = "vias: " + std::to_string(naming.onCopper) + " on the copper's signals";
  if (naming.alone != 0) {
    line += ", " + std::to_string(naming.alone) + " meeting no copper, " +
            (naming.alone == 1
                 ? "a signal of its own, " + naming.firstAlone
                 : "each a signal of its own, " + naming.firstAlone + " to " + naming.lastAlone);
  }
  showLine(state, line);
  if (naming.twoSignals != 0) {
    showLine(state, std::to_string(naming.twoSignals) +
                        (naming.twoSignals == 1 ? " via meets" : " vias meet") +
                        " the copper of two signals, written under the first (PLVNOTES.SCR)");
  }
  if (const std::string nets = naming.vias.netsLine(); !nets.empty()) showLine(state, nets);
  for (const std::string& note : naming.vias.noteLines()) {
    channelOut(state, kNotesChannel).text(note).end();
  }
}

// A file of the folder as the screen shows it: the folder as given, a "/"
// after it where it has no separator at its end, as in the single-file mode.
std::string inFolder(const fs::path& folder, const std::string& name) {
  std::string text = folder.string();
  if (text.empty()) return name;
  if (text.back() != '/' && text.back() != '\\') text += '/';
  return text + name;
}

// Reads the finished script once to measure it and once to draw it into
// the SVG picture beside it.
void writePreview(ConverterState& state, const std::string& scriptPath,
                  const std::string& picturePath) {
  exact::PictureBox box;
  for (const bool drawing : {false, true}) {
    exact::ScriptPicture::Output output;
    if (drawing) {
      state.currentFilePath = picturePath;
      openForWriting(state, kApertureTableChannel, picturePath);
      output = [&state](std::string_view text) {
        channelOut(state, kApertureTableChannel).text(text);
      };
    }
    exact::ScriptPicture picture(output, box);
    openForReading(state, kGerberChannel, scriptPath);
    for (;;) {
      const std::string_view piece = readChannelPiece(state, kGerberChannel);
      if (piece.empty()) break;
      picture.feed(piece);
    }
    closeChannel(state, kGerberChannel);
    picture.finish();
    box = picture.box();
  }
  closeChannel(state, kApertureTableChannel);
}

// The files of the board: those of the folder given, or those given.
std::vector<fs::path> boardPaths(const BoardRequest& request, fs::path& folder,
                                 std::string& fault) {
  std::vector<fs::path> paths;
  std::error_code error;
  if (request.paths.size() == 1 && fs::is_directory(request.paths[0], error)) {
    folder = request.paths[0];
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      if (entry.is_regular_file(error)) paths.push_back(entry.path());
    }
    if (error) fault = "the folder " + request.paths[0] + " cannot be read";
    std::sort(paths.begin(), paths.end());
    return paths;
  }
  for (const std::string& given : request.paths) {
    if (!fs::is_regular_file(given, error)) {
      fault = "no file " + given;
      return {};
    }
    paths.emplace_back(given);
  }
  folder = paths.empty() ? fs::path() : paths.front().parent_path();
  return paths;
}

// A Gerber file of the board drawn on a signal layer.
bool isCopperFile(const Input& input, const exact::LayerChoice& choice) {
  return input.file.survey.kind == exact::FileKind::gerber && choice.role != exact::Role::drills &&
         CopperSignals::anySignalLayer(choice.layer, choice.layer);
}

// A file's name as the notes give it: with forward slashes on every system,
// so that a board's notes read the same wherever they were made.
std::string notedName(const Input& input) {
  return input.path.generic_string();
}

// The first reading of a copper file: its pieces and the holes they meet.
void surveyCopper(ConverterState& state, UnitSetup unitSetup, const Input& input,
                  const exact::LayerChoice& choice, const BoardReading& board) {
  state.gerberFileName = notedName(input);
  state.wireLayer = static_cast<std::int16_t>(choice.layer);
  state.padLayer = state.wireLayer;
  openForReading(state, kGerberChannel, state.gerberFileName);
  runExactConversion(state, unitSetup, &board);
  closeChannel(state, kGerberChannel);
}

// One line of the script, with the script's line end.
void writeLine(ConverterState& state, const std::string& text) {
  scriptOut(state).text(text).end();
}

}  // namespace

bool runBoardConversion(ConverterState& state, const BoardRequest& request, UnitSetup unitSetup) {
  std::vector<exact::LayerOverride> overrides;
  for (const std::string& option : request.layerOptions) {
    const auto parsed = exact::parseLayerOverride(option);
    if (!parsed) {
      showLine(state, "--layer wants NAME=N with a layer N from 1 to 255, not \"" + option + "\"");
      return false;
    }
    overrides.push_back(*parsed);
  }
  fs::path folder;
  std::string fault;
  const std::vector<fs::path> paths = boardPaths(request, folder, fault);
  if (!fault.empty() || paths.empty()) {
    showLine(state, fault.empty() ? "no files to convert" : fault);
    return false;
  }
  std::vector<Input> inputs;
  std::vector<exact::JobEntry> job;
  for (const fs::path& path : paths) {
    const std::string name = path.filename().string();
    if (name == kNotesName) continue;  // this program's own notes
    const std::string head = readHead(state, path);
    Input input{path, {name, exact::surveyFile(head)}};
    if (input.file.survey.kind == exact::FileKind::job) {
      for (exact::JobEntry& entry : exact::readJobFile(head)) job.push_back(std::move(entry));
    }
    inputs.push_back(std::move(input));
  }
  const bool anyToConvert = std::any_of(inputs.begin(), inputs.end(), [](const Input& input) {
    const exact::FileKind kind = input.file.survey.kind;
    return kind == exact::FileKind::gerber || kind == exact::FileKind::excellon;
  });
  if (!anyToConvert) {
    for (const Input& input : inputs) {
      showLine(state,
               input.file.name + " \u2192 skipped (" +
                   (input.file.survey.kind == exact::FileKind::job ? std::string("job file")
                                                                   : input.file.survey.reason) +
                   ")");
    }
    showLine(state, "no Gerber or drill file to convert");
    return false;
  }
  std::string stem = sharedStem(inputs);
  if (stem.empty()) stem = folderName(folder);
  const fs::path script = inFolder(folder, stem + ".SCR");
  // The script of an earlier run of this board is no file of the board.
  std::erase_if(inputs, [&script](const Input& input) {
    std::error_code error;
    return fs::equivalent(input.path, script, error);
  });
  std::vector<exact::BoardFile> files;
  for (const Input& input : inputs) files.push_back(input.file);
  const exact::LayerPlan plan = exact::planLayers(files, job, overrides);
  if (!plan.error.empty()) {
    showLine(state, "The board cannot be converted: " + plan.error);
    return false;
  }
  for (const exact::LayerOverride& override : overrides) {
    const bool found = std::any_of(files.begin(), files.end(), [&](const exact::BoardFile& f) {
      return f.name == override.file || fs::path(override.file).filename().string() == f.name;
    });
    if (!found) showLine(state, "--layer " + override.file + ": no such file in the board");
  }

  state.scriptPath = inFolder(folder, stem + ".SCR");
  state.docScriptPath = inFolder(folder, std::string(kNotesName));
  state.currentFilePath = state.scriptPath;
  state.scriptChannel = kScriptFileChannel;
  openForWriting(state, kScriptFileChannel, state.scriptPath);
  openForWriting(state, kNotesChannel, state.docScriptPath, true, FailureName::ThisFile);
  writeLine(state, "# board " + stem);
  // EAGLE's own layers keep their names; the user layers are defined.
  std::vector<int> defined;
  for (const exact::LayerChoice& choice : plan.choices) {
    if (choice.layer < exact::kFirstUserLayer) continue;
    if (std::find(defined.begin(), defined.end(), choice.layer) != defined.end()) continue;
    defined.push_back(choice.layer);
    writeLine(state, "LAYER " + std::to_string(choice.layer) + " " + choice.layerName + ";");
  }

  std::vector<std::size_t> drillFiles;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const exact::FileKind kind = inputs[i].file.survey.kind;
    if (kind != exact::FileKind::other && kind != exact::FileKind::job &&
        plan.choices[i].role == exact::Role::drills) {
      drillFiles.push_back(i);
    }
  }
  // A net on two copper layers is one signal; unnamed pieces are numbered
  // on from file to file. The vias are known before the copper, and the
  // copper is read twice: first to join its pieces through the vias across
  // all layers, then to write each under the board's signal.
  exact::script::SignalNames names;
  ViaSignals vias;
  platform::returnFreedMemory();
  for (const std::size_t i : drillFiles) collectVias(state, inputs[i], vias);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (!isCopperFile(inputs[i], plan.choices[i])) continue;
    surveyCopper(state, unitSetup, inputs[i], plan.choices[i], {names, vias, i, true});
    platform::returnFreedMemory();
  }
  vias.join();
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const Input& input = inputs[i];
    const exact::LayerChoice& choice = plan.choices[i];
    const exact::FileSurvey& survey = input.file.survey;
    const std::string& name = input.file.name;
    newLineIfOpen(state);
    if (survey.kind == exact::FileKind::other) {
      showLine(state, name + " \u2192 skipped (" + survey.reason + ")");
      continue;
    }
    if (survey.kind == exact::FileKind::job) {
      showLine(state, name + " \u2192 layer stack (job file)");
      continue;
    }
    if (choice.role == exact::Role::drills) continue;
    showLine(state, name + " \u2192 " + std::to_string(choice.layer) + " " + choice.layerName +
                        " (" + sourceText(choice.source) + ")");
    writeLine(state, "# " + name);
    state.gerberFileName = notedName(input);
    state.wireLayer = static_cast<std::int16_t>(choice.layer);
    state.padLayer = state.wireLayer;
    openForReading(state, kGerberChannel, state.gerberFileName);
    const BoardReading board{names, vias, i, false};
    runExactConversion(state, unitSetup, &board);
    closeChannel(state, kGerberChannel);
    // What this file kept is freed: the next starts from as little.
    platform::returnFreedMemory();
  }
  vias.finish(names);
  if (!drillFiles.empty()) writeLine(state, "GRID MM;");
  ViaNaming naming{state, vias, names, {}, 0, 0, 0, 0, {}, {}};
  DrillRun run{state,
               exact::DrillCommands{
                   [&naming](const exact::Drill& drill) { return signalOfVia(naming, drill); }},
               {},
               0};
  for (const std::size_t i : drillFiles) {
    const Input& input = inputs[i];
    const exact::DrillCommandCounts before = run.commands.counts();
    writeLine(state, "# " + input.file.name);
    run.warnings = 0;
    naming.file = notedName(input);
    convertDrills(state, input, run);
    const exact::DrillCommandCounts& after = run.commands.counts();
    newLineIfOpen(state);
    showLine(state, input.file.name +
                        " \u2192 drills: " + counted(after.vias - before.vias, "via", "vias") +
                        ", " + counted(after.holes - before.holes, "hole", "holes") + ", " +
                        counted(after.slots - before.slots, "slot", "slots"));
  }
  showVias(naming);
  scriptOut(state).text(";").end().text("SET UNDO_LOG ON;").end().text("WINDOW FIT;").end();
  closeChannel(state, kScriptFileChannel);
  closeChannel(state, kNotesChannel);
  if (request.preview) {
    const std::string picture = inFolder(folder, stem + ".svg");
    writePreview(state, state.scriptPath, picture);
    showLine(state, "Picture of the script: " + picture);
  }
  showLine(state);
  showLine(state, "Starten Sie in EAGLE das Script  \u2502 start EAGLE and run the script file:");
  showLine(state, state.scriptPath);
  return true;
}

}  // namespace plotvex
