// The conversion driver: banner, command line, prompts, names, the run and its closing.
#include "app/driver.h"

#include <exception>
#include <new>

#include "app/command_line.h"
#include "app/error_handler.h"
#include "app/exact_options.h"
#include "app/help_pages.h"
#include "app/output_names.h"
#include "app/typed_entries.h"
#include "core/converter_state.h"
#include "core/failures.h"
#include "core/number_reading.h"
#include "core/number_text.h"
#include "core/screen.h"
#include "core/text_cut.h"
#include "exact/run/board.h"
#include "exact/run/single_file.h"
#include "gerber/block_reader.h"
#include "macro/macro_file.h"
#include "platform/console.h"
#include "platform/files.h"
#include "script/aperture_table_file.h"
#include "script/units.h"

namespace plotvex {

namespace {

// The layer defaults quoted here repeat what parseCommandLine applies: defaultWireLayer (101) for
// the wire layer and one more (102) for the pad layer. The text has to change together with them.
constexpr std::string_view kUsage =
    "Usage: plotvex [--exact [--max-objects N]]\n"
    "               [FILE [WIRE-LAYER [PAD-LAYER]] [T-#] [S-digit]]\n"
    "Converts an extended Gerber (RS-274X) file into an EAGLE script.\n"
    "\n"
    "  --exact, -x exact mode: reads every Gerber file of today (attributes,\n"
    "              regions, macros with arithmetic, step and repeat, ...) and\n"
    "              draws its true shapes (filled regions as POLYGON, obrounds,\n"
    "              rectangle strokes); may stand anywhere on the command line\n"
    "  --max-objects N, --max-objects=N\n"
    "              exact mode stops (status 1) where the file asks for more\n"
    "              than N objects, a draw or an outline counted once per\n"
    "              segment (default 10000000; 0: no limit), and the work of\n"
    "              cutting clear shapes out in proportion; anywhere on the\n"
    "              command line; without --exact it does nothing\n"
    "  --board DIR | --board FILE... (-b)  [--layer NAME=N]... [--preview]\n"
    "              a whole board in one script (exact mode): every file told\n"
    "              by its content, each Gerber file on its EAGLE layer, the\n"
    "              drills as VIA and HOLE, slots on Milling; --layer puts a\n"
    "              file on another layer, --preview also writes BOARD.svg\n"
    "  FILE        the Gerber file; asked for when missing\n"
    "  WIRE-LAYER  EAGLE layer of draw apertures (0 or missing: 101)\n"
    "  PAD-LAYER   EAGLE layer of flash apertures (0 or missing: 102)\n"
    "  T-#         list the used D-codes at the end\n"
    "  S-digit     sound signals at start and end when the digit is not 0\n"
    "\n"
    "Writes FILE's script (.SCR), PLVNOTES.SCR and the aperture table (.WHL)\n"
    "beside FILE. Exit status: 0 after a complete conversion, 1 otherwise.\n"
    "  plotvex --help | -h    this text\n"
    "  plotvex --version      the version line\n";

// Shown at the start of a run and again after the help pages, because runConversion then returns
// to the banner point.
void showBanner(ConverterState& state) {
  setColour(state, Colour::White, Colour::Black);
  clearScreen(state);
  showLine(state, "PLOTVEX.EXE erzeugt aus GERBER_RS274X-Dateien ein Eagle-Script.");
  showLine(state, "Fahrblenden (WIRE/Leiterbahnen) koennen von Blitzblenden (PADs und VIAs)");
  showLine(state, "getrennt werden.");
  showLine(state, "You can split DRAW (Wire) and FLASH (Pad/Via) aperture in separated Layer.");
  showLine(state, versionText);
  showLine(state);
  showLine(state, "Als Formen werden generiert :");
  showLine(state, "         RECTANGLE = Rectangle (gefuellt)");
  showLine(state, "         CIRCLE    = Circle (gefuellt)");
  showLine(state, "         OCTAGON   = Octagon (Kontur)");
  showLine(state, "         OVAL      = Long Xwire / Ywire (Kontur)");
  showLine(state, "         MACRO     = File");
  showLine(state);
  setColour(state, Colour::White, Colour::LightRed);
  showLine(state, versionText);
  setColour(state, Colour::White, Colour::Black);
  showLine(state);
  setColour(state, Colour::BrightWhite);
  showLine(state, "Lesen Sie bitte PLVOREAD.TXT / please read PLVOREAD.TXT");
  setColour(state, Colour::White);
  showLine(state);
}

// What the prompt led to, which decides where runConversion goes next: FileName converts, Help
// goes back to the banner, Dir back to the prompt, and EndOfInput ends the run with status 1.
enum class Entry { FileName, Help, Dir, EndOfInput };

// Loops until typedFileName accepts the entry or the input ends. Only a FileName result leaves
// gerberFileName filled; Help and Dir clear it, and the empty name is what makes runConversion ask
// again.
Entry askForGerberFile(ConverterState& state) {
  showLine(state, "Diese Version kann auch im Windows-Ordner 'SendTo' benutzt werden");
  showLine(state, "This version can also be used in Windows-Subdirectory 'SendTo'");
  showLine(state, "Sie koennen hier auch den DIR Befehl benutzen \u2502 use also DIR command");
  showLine(state, "Geben Sie H f\u00fcr die Hilfeseite ein            \u2502 type also H for Help");
  std::string typed, name;
  for (;;) {
    setColour(state, Colour::Black, Colour::Green);
    show(state, "Path\\Name Gerber-Datei  / Gerber file          =");
    setColour(state, Colour::White, Colour::Black);
    // Asking again at the end of input could never be answered: end at once,
    // the prompt's line ended like every last line of the screen.
    if (!readTypedLine(state, typed)) return Entry::EndOfInput;
    if (typedFileName(typed, name)) break;
    showLine(state, "Korrigieren Sie die Eingabe");
  }
  if (name == "H") {
    showHelpPages(state);
    state.gerberFileName.clear();
    return Entry::Help;
  }
  // Only the first three characters are compared, in either case. What follows the blank is the
  // pattern: "DIR *.GBR" lists "*.GBR" (from position 4), while "DIR" alone passes an empty
  // pattern.
  if (upper(std::string_view(name).substr(0, 3)) == "DIR") {
    // Set before the listing and cleared only after it has succeeded, so a failure raised in
    // between leaves with the flag still set.
    state.dirCommandTyped = true;
    if (state.showDCodeSummary != 0) showLine(state, name.size() > 3 ? name.substr(3) : "");
    setColour(state, Colour::Green, Colour::Black);
    std::vector<std::string> names;
    int failure = platform::listMatching(name.size() > 4 ? name.substr(4) : "", names);
    if (failure != 0) {
      // The colour is put back before raising, since the reset after the listing is then not
      // reached and later text would stay green.
      setColour(state, Colour::White, Colour::Black);
      raisePlatformFailure(failure);
    }
    for (const std::string& listed : names) showLine(state, listed);
    setColour(state, Colour::White, Colour::Black);
    // The entry itself names no file to convert: back to the prompt.
    state.dirCommandTyped = false;
    state.gerberFileName.clear();
    return Entry::Dir;
  }
  state.gerberFileName = name;
  return Entry::FileName;
}

// Needs the paths from buildOutputPaths. The Gerber file is opened first, so a name that cannot be
// opened raises before any output file is touched.
void openFiles(ConverterState& state) {
  openForReading(state, kGerberChannel, state.gerberFileName);
  state.currentFilePath = state.scriptPath;
  // scriptOut writes to whatever channel this names, so it has to be set before the first script
  // line, which writeLayerLines writes.
  state.scriptChannel = kScriptFileChannel;
  // A Gerber file named like one of its own outputs ("BOARD.SCR", "BOARD.WHL",
  // "PLVNOTES.SCR") would be overwritten while it is read.
  for (const std::string* output :
       {&state.scriptPath, &state.docScriptPath, &state.apertureTablePath}) {
    // All three names are compared before the first output is opened, the aperture table included,
    // although that one is written only in finishConversion.
    if (platform::sameFile(state.gerberFileName, *output)) raise(Failure::PathFileAccessError);
  }
  openForWriting(state, kScriptFileChannel, state.scriptPath);
  // Several Gerber files of one folder share the notes: add to them. A
  // failure on them names PLVNOTES.SCR, not the script.
  openForWriting(state, kNotesChannel, state.docScriptPath, true, FailureName::ThisFile);
}

// Repeats the prompt until typedLayer accepts the entry. An accepted value may still lie outside 1
// to 255; the caller tests it with isLayerNumber and takes its default instead.
double askLayer(ConverterState& state, std::string_view prompt) {
  std::string typed;
  double value = 0;
  for (;;) {
    show(state, prompt);
    readTypedLine(state, typed);
    if (typedLayer(typed, value)) return value;
    showLine(state, "Korrigieren Sie die Eingabe");
  }
}

// A layer of 0 means not chosen yet. When anything follows the file name on the command line,
// parseCommandLine fills both layers, with defaults where a field is missing or out of range, so
// neither question appears; a lone or typed name leaves them to be asked for here.
void askForLayers(ConverterState& state) {
  if (state.wireLayer == 0) {
    showLine(state);
    double wire = askLayer(
        state, "Layer fuer Fahrblenden (Leiterbahnen) \u2502 Layer for Draw (Wire)     #=");
    if (isLayerNumber(wire)) {
      state.wireLayer = static_cast<std::int16_t>(wire);
    } else {
      state.wireLayer = defaultWireLayer;
      setColour(state, Colour::LightBlue, Colour::Black);
      show(state, "set default layer (WIRE) on " + PlainNumberText(Int(state.wireLayer)));
      setColour(state, Colour::White, Colour::Black);
      showLine(state, " ");
    }
  }
  if (state.padLayer == 0) {
    double pad = askLayer(
        state, "Layer fuer Blitzblenden (Pad/Via)     \u2502 Layer for Flash (Pad/Via) #=");
    if (isLayerNumber(pad)) {
      state.padLayer = static_cast<std::int16_t>(pad);
    } else {
      // The default follows the wire layer just settled: wire 16 gives pad 17. This differs from
      // the command line, where "BOARD.GBR 16" without a pad field gives 102.
      state.padLayer = static_cast<std::int16_t>(state.wireLayer + 1);
      setColour(state, Colour::LightBlue, Colour::Black);
      showLine(state, "set default layer (PAD/VIA) on " + PlainNumberText(Int(state.padLayer)));
      setColour(state, Colour::White, Colour::Black);
      showLine(state, " ");
    }
  }
}

// "LAYER  101 GBR101;"
void writeLayerLine(ConverterState& state, std::int16_t layer) {
  // plain() brings its own sign place and closing blank, " 101 ", so the blank after LAYER makes
  // two and the layer name needs no separator before it.
  scriptOut(state)
      .text("LAYER ")
      .plain(Int(layer))
      .text(layerName(state.gerberExtension, layer))
      .text(";")
      .end();
}

// When both kinds of aperture share one layer, a single LAYER line is written rather than the same
// one twice.
void writeLayerLines(ConverterState& state) {
  writeLayerLine(state, state.wireLayer);
  if (state.padLayer != state.wireLayer) writeLayerLine(state, state.padLayer);
}

// The trailer has to be written before the closing, as channelOut raises failure 52 for a channel
// not open for writing. Closing also writes out the bytes still pending in the buffer, so a full
// disk may show up only here.
void writeScriptTrailer(ConverterState& state) {
  scriptOut(state).text(";").end().text("SET UNDO_LOG ON;").end().text("WINDOW FIT;").end();
  closeChannel(state, state.scriptChannel);
  closeChannel(state, kNotesChannel);
}

// "D 10  1 C 1  .01  .01 " for a circle D10 of 0.01.
void showDCodeSummaryList(ConverterState& state) {
  showLine(state, "used D-Codes:" + PlainNumberText(Int(state.highestDCode)));
  for (int d = kFirstApertureDCode; d <= state.highestDCode; ++d) {
    float shape = apertureCell(state.apertures, d, kShapeColumn);
    // Table cells start at -1, so a negative shape marks a D-code that was never defined; gaps in
    // the numbering are passed over.
    if (shape < 0) continue;
    std::string line = "D" + PlainNumberText(Int(d)) + PlainNumberText(Single(shape)) +
                       std::string(shapeLetter(roundToInt16(shape)));
    // Starts at column 0, so the shape index appears a second time after its letter. For the
    // circle above: "D", " 10 ", " 1 ", "C", then " 1 ", " .01 ", " .01 "; the columns still at -1
    // add nothing.
    for (int k = 0; k < ApertureTable::kColumns; ++k) {
      float value = apertureCell(state.apertures, d, k);
      if (value >= 0) line += PlainNumberText(Single(value));
    }
    showLine(state, line);
  }
}

// The script and notes are closed first, so the script is complete on disk before the user is told
// to run it.
void finishConversion(ConverterState& state) {
  writeScriptTrailer(state);
  if (state.showDCodeSummary != 0) showDCodeSummaryList(state);
  show(state, "Aperture table in file ");
  // A failure while the table is written names the .WHL file.
  state.currentFilePath = state.apertureTablePath;
  writeApertureTableFile(state);
  showLine(state);
  showLine(state, "Starten Sie in EAGLE das Script  \u2502 start EAGLE and run the script file:");
  setColour(state, Colour::LightCyan, Colour::Black);
  show(state, state.scriptPath);
  setColour(state, Colour::White, Colour::Black);
  showLine(state, " ");
  closeChannel(state, kGerberChannel);
  // writeScriptTrailer has closed the script channel already; closeChannel returns at once for a
  // channel that is still closed.
  closeChannel(state, state.scriptChannel);
  // A failure from the deletion below then names the macro files as a group instead of the
  // aperture table.
  state.currentFilePath = "*" + std::string(macro_file::kSuffix);
  if (state.macroFilesWritten) {
    const int failure = platform::deleteEndingWith(std::string(macro_file::kSuffix));
    if (failure != 0) raisePlatformFailure(failure);
  }
  // commandLineBlank is 0 when nothing followed the file name, or when there was no name at all.
  // Only then is a key awaited; a run with layer fields or switches ends without anyone at the
  // keyboard.
  if (state.commandLineBlank == 0) {
    showLine(state, "press any key");
    waitForKey(state);
  }
  if (state.soundSignals != 0) tone(state, kEndToneHz, kEndToneTicks);
}

// Exact mode keeps the default mode's unit setup (GRID line and settings).
void writeUnitSetup(ConverterState& state, bool inch) {
  if (inch) {
    setInchUnits(state);
  } else {
    setMillimetreUnits(state);
  }
}

// The order matters: the paths come before the files, the open script channel and both layers
// before the LAYER lines, and those before the drawing. Asking for layers after openFiles also
// means a bad file name fails before the user has typed them.
void convertGerberFile(ConverterState& state) {
  buildOutputPaths(state);
  openFiles(state);
  askForLayers(state);
  writeLayerLines(state);
  startProgress(state);
  if (state.exactMode) {
    runExactConversion(state, writeUnitSetup);
  } else {
    runBlockLoop(state);
  }
  finishConversion(state);
}

// A board: the banner, then the whole board; returns the exit status. A
// failure ends the run: there is no prompt to go back to.
int runBoard(ConverterState& state, const BoardRequest& request) {
  try {
    showBanner(state);
    return runBoardConversion(state, request, writeUnitSetup) ? 0 : 1;
  } catch (const RunTimeError& failure) {
    handleRunTimeError(state, failure.number);
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its handler has to stay in front of the general
    // one; behind it, running out of memory would be reported as an internal error.
    handleRunTimeError(state, numberOf(Failure::OutOfMemory));
  } catch (const std::exception&) {
    handleRunTimeError(state, numberOf(Failure::InternalError));
  }
  return 1;
}

// The banner point and the prompt point; returns the exit status.
int runConversion(ConverterState& state) {
  // A failure that handleRunTimeError does not turn into EndProgram goes round the loop again.
  // What happens then depends on the state it left: an empty gerberFileName leads to the prompt, a
  // filled one straight to conversion.
  bool atBanner = true;
  for (;;) {
    try {
      if (atBanner) {
        showBanner(state);
        parseCommandLine(state);
        // Cleared only once both calls have returned, so a failure in either that does not end the
        // program starts again at the banner.
        atBanner = false;
      }
      if (state.gerberFileName.empty()) {
        // Inside this switch, continue restarts the for loop, while break leaves only the switch
        // and falls through to the conversion.
        switch (askForGerberFile(state)) {
          case Entry::EndOfInput:
            return 1;
          case Entry::Help:
            atBanner = true;
            continue;
          case Entry::Dir:
            continue;
          case Entry::FileName:
            break;
        }
      }
      convertGerberFile(state);
      return 0;
    } catch (const RunTimeError& failure) {
      if (handleRunTimeError(state, failure.number) == AfterFailure::EndProgram) return 1;
    } catch (const std::bad_alloc&) {
      if (handleRunTimeError(state, numberOf(Failure::OutOfMemory)) == AfterFailure::EndProgram)
        return 1;
    } catch (const std::exception&) {
      // Nothing else should arrive here; if it does, it ends the run like a
      // general failure, so that every file written so far is still flushed.
      if (handleRunTimeError(state, numberOf(Failure::InternalError)) == AfterFailure::EndProgram)
        return 1;
    }
  }
}

// Begins with a blank because it is appended to the STOP line; where it stands on a line of its
// own, substr(1) drops that blank.
constexpr std::string_view kExactModeNotice = " (plotvex --exact reads this file)";

}  // namespace

int runPlotvex(std::vector<std::string> arguments, platform::Console& console) {
  // Comes first, so a fault in the exact mode options ends the run with status 1 before help,
  // version or any file is considered.
  const ExactOptions options = takeExactOptions(arguments);
  if (!options.fault.empty()) {
    console.write(options.fault);
    console.write("\n");
    console.flush();
    return 1;
  }
  // Recognised only as the sole argument; beside others, "--help" is handed on to takeArguments
  // like any other text.
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    console.write(kUsage);
    console.flush();
    return 0;
  }
  ConverterState state;
  if (arguments.size() == 1 && arguments[0] == "--version") {
    console.write(versionText);
    console.write("\n");
    console.flush();
    return 0;
  }
  // Has to be set before either kind of run: the pointer starts as null, and parseCommandLine
  // calls pause through it.
  state.console = &console;
  state.exactMode = options.exactMode;
  state.maxObjects = options.maxObjects;
  takeArguments(state, arguments);
  int status = 1;
  try {
    status = options.boardMode
                 ? runBoard(state, {options.boardPaths, options.layerOptions, options.preview})
                 : runConversion(state);
  } catch (const ProgramEnd& end) {
    // A stop names its place, with the notice added where exact mode reads the file. An end that
    // is not a stop shows the notice alone, or nothing. newLineIfOpen keeps the message off a
    // half-written line.
    if (end.isStop) {
      newLineIfOpen(state);
      showLine(state,
               "STOP in " + end.place + std::string(end.exactModeReads ? kExactModeNotice : ""));
    } else if (end.exactModeReads) {
      newLineIfOpen(state);
      showLine(state, kExactModeNotice.substr(1));
    }
    status = 1;
  } catch (const Interrupted& interrupt) {
    // An interruption brings its own exit status instead of the general 1.
    status = interrupt.status;
  }
  // The last screen text ends its line ("Program end" after an unknown
  // primitive), so that a shell prompt after it starts on a line of its own.
  newLineIfOpen(state);
  // After a failure this is where output still pending in the buffers gets written. It swallows
  // run-time errors, so one bad channel does not keep the others open, and it runs before the
  // deletion below so that no channel is still open then.
  closeAllChannels(state);
  // The macro files live only for the run: a file left by an end or a stop
  // would be drawn by a later run that flashes its D-code without defining it.
  if (status != 0 && state.macroFilesWritten) {
    // The result is dropped, since the run has already failed and a further failure would not
    // change its status.
    platform::deleteEndingWith(std::string(macro_file::kSuffix));
  }
  console.flush();
  return status;
}

}  // namespace plotvex
