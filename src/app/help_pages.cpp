// The six help pages shown for "H" at the file-name prompt: fixed text, one Enter per page.
#include "app/help_pages.h"

#include <cstddef>
#include <span>
#include <string_view>

#include "core/converter_state.h"
#include "core/screen.h"

namespace plotvex {
namespace {

// Prints a fixed series of text pages to the console, holding after each one until a line is
// entered. The wording sits in constexpr arrays, a table joins each array to its padding count and
// prompt, and one loop walks that table in order, so a text change needs no change to the logic.
// Lines repeated between pages are named constants, which keeps both copies of the sample screen
// alike. ConverterState is passed on to the screen functions, and the page colours have to be set
// again after each prompt because the prompt uses its own.
constexpr std::size_t kScreenWidth = 80;
// Must hold at least kScreenWidth blanks: substr cuts a request to what is there without
// complaint, so a shorter literal would leave padded rows ragged. Page 6 also takes its first 74
// blanks as a line.
constexpr std::string_view kBlankLine =
    "                                                                                ";
// Separates the sample screen from the English introduction in the middle of page 3, and closes
// page 6.
constexpr std::string_view kUnderscoreRule =
    "_____________________________________________________________________________";

// The lines of the sample screen that pages 3 and 6 share: a run of
// "C:\temp\in3.bs" into the layers 1 and 101.
constexpr std::string_view kSampleBannerGerman =
    "PLOTVEX0.EXE erzeugt aus GERBER RS274X-Dateien ein Eagle-Script.";
constexpr std::string_view kSampleSplit1 =
    "Fahrblenden (WIRE/Leiterbahnen) koennen von Blitzblenden (PADs und VIAs)";
constexpr std::string_view kSampleSplit2 = "getrennt werden.";
constexpr std::string_view kSampleSplitEnglish =
    "You can split DRAW (Wire) and FLASH (Pad/Via) aperture in separated Layer.";
constexpr std::string_view kSampleShapesGerman = "Als Formen werden generiert :";
// The indent and the column of the equals sign match the English shape list on page 3, which has
// its own literals; shift one and the other has to follow.
constexpr std::string_view kSampleRectangle = "         RECTANGLE = Rectangle (gefuellt)";
constexpr std::string_view kSampleCircle = "         CIRCLE    = Circle (gefuellt)";
constexpr std::string_view kSampleOctagon = "         OCTAGON   = Octagon (Kontur)";
constexpr std::string_view kSampleOval = "         OVAL      = Long Xwire / Ywire (Kontur)";
// Reads the same in both languages, so page 3 uses it twice, in the German list and again in the
// English one.
constexpr std::string_view kSampleMacro = "         MACRO     = File";
constexpr std::string_view kSampleReadMe =
    "Lesen Sie bitte PLVOREAD.TXT / please read PLVOREAD.TXT";
constexpr std::string_view kSampleNameHint =
    "Dateinamen muessen im Format 8.3 angegeben werden. File name in 8.3 format.";
// Prompt and typed answer are one literal, because the page pictures the screen after the input.
// The base name in3 comes back in kSampleApertureTable and kSampleScriptPath, so a new sample name
// has to be changed in all three.
constexpr std::string_view kSampleFilePrompt =
    "Path\\Name Gerber-Datei  / Gerber file          =C:\\temp\\in3.bs";
constexpr std::string_view kSampleWirePrompt =
    "Layer fuer Fahrblenden (Leiterbahnen) \u2502 Layer for Draw (Wire)     #=1";
constexpr std::string_view kSamplePadPrompt =
    "Layer fuer Blitzblenden (Pad/Via)     \u2502 Layer for Flash (Pad/Via) #=101";
// Page 3 has a format line just before this one and page 6 does not, which is why the pages share
// single lines and not one common array.
constexpr std::string_view kSampleEnd = "End Gerber-Programm";
constexpr std::string_view kSampleApertureTable = "Aperture table in file C:\\temp\\in3.WHL";
constexpr std::string_view kSampleRunScript =
    "Starten Sie in EAGLE das Script  \u2502 start EAGLE and run the script file:";
constexpr std::string_view kSampleScriptPath = "C:\\temp\\in3.SCR ";
// Only pictured text: the page runs on after it, and the real wait comes from the page's prompt.
constexpr std::string_view kSampleKeyWait = "press any key";

// Finishing the layout in EAGLE, in German.
constexpr std::string_view kPage1[] = {
    " An Stelle der Loetflaechen/Durchkontaktierungen muessen PADs (Packages)/VIAs",
    " gesetzt werden. Die geblitzten Flaechen im Pad-Layer sind nur Grafik (CIRCLE",
    " und RECT); sie zeigen, wo die PADs der Packages und die VIAs hingehoeren.",
    "",
    " Eagle verbindet WIREs mit PADs/VIAs nur ueber ein SIGNAL mit dem gleichen",
    " Namen. Ein WIRE, der nur auf einem PAD oder VIA endet, ist nicht verbunden.",
    "",
    " Den Namen eines WIREs finden Sie mit SHOW heraus: klicken Sie den WIRE an,",
    " Eagle zeigt seinen Namen an, zum Beispiel S$1.",
    " Geben Sie diesen Namen bei den Befehlen SIGNAL und VIA ein, damit PADs und",
    " VIAs an dieses Signal angeschlossen werden.",
    " Vermeiden Sie Tippfehler: ein falsch geschriebener Name ergibt ein neues",
    " Signal, das mit dem WIRE nicht verbunden ist.",
    "",
    " Mit RATSNEST sehen Sie, welche Verbindungen noch fehlen. Verschieben Sie die",
    " Packages so, dass ihre PADs genau auf den Koordinaten der WIREs liegen, und",
    " starten Sie RATSNEST erneut, bis Eagle \"Nothing to do!\" meldet. Dann sind",
    " alle WIREs mit ihren PADs und VIAs verbunden.",
    "",
    " Starten Sie auch den DRC und ueberpruefen Sie das Layout.",
    "",
    "",
};

// The resolution of Gerber in mil and the 13 mm limit of EAGLE, in German.
constexpr std::string_view kPage2[] = {
    " Beachten Sie das Gerber in MIL aufloest, und somit keine Leiterbahnbreiten in",
    " geradzahligen mm-Massen moeglich sind. 1,0 mm = 39,37 MIL.",
    " Gerber rundet auf 39,4 MIL = 1,00076 mm",
    "                  ",
    "********************************************************************************",
    " Die folgende Meldung zeigt Ihnen das eine Blende groesser 13 mm benutzt",
    " wird, Eagle jedoch nicht mehr als 13 mm unterstuetzt, sowohl als Wire-Width",
    " Pad- Via und Bohrdurchmesser.",
    " -------------------------------------------------------------------------------",
    " Blende D 348  unzuleassige Groesse  26.20772 mm",
    " Wire (Blende) groesser 13mm in Eagle nicht moeglich",
    " siehe Hinweis in File 'C:\\temp\\PLVNOTES.SCR' in Layer 20",
    " -------------------------------------------------------------------------------",
    "",
};

// A sample screen of a run, then the English introduction.
constexpr std::string_view kPage3[] = {
    "",
    "Bildschiranzeige:",
    " ",
    kSampleBannerGerman,
    kSampleSplit1,
    kSampleSplit2,
    kSampleSplitEnglish,
    " ",
    kSampleShapesGerman,
    kSampleRectangle,
    kSampleCircle,
    kSampleOctagon,
    kSampleOval,
    kSampleMacro,
    " ",
    kSampleReadMe,
    kSampleNameHint,
    kSampleFilePrompt,
    " ",
    kSampleWirePrompt,
    kSamplePadPrompt,
    "Format Gerber RS274",
    kSampleEnd,
    kSampleApertureTable,
    " ",
    kSampleRunScript,
    kSampleScriptPath,
    kSampleKeyWait,
    kUnderscoreRule,
    " ",
    " PLOTVEX0.EXE generates an EAGLE script file from Gerber data.",
    " Draw apertures (wires) can be separated from flash apertures (pad/via).",
    " ",
    "Generated shapes :",
    "         RECTANGLE = Rectangle (filled)",
    "         CIRCLE    = Circle (filled)",
    "         OCTAGON   = Octagon (outline)",
    "         OVAL      = Long Xwire / Ywire (outline)",
    kSampleMacro,
    " ",
};

// Finishing the layout in EAGLE, in English.
constexpr std::string_view kPage4[] = {
    " In order to get a valuable layout you have to replace the soldering",
    " lands and through-holes by PADs (packages) and VIAs. The flashed lands on",
    " the pad layer are graphics only (CIRCLE and RECT); they show where the",
    " pads of the packages and the vias belong.",
    " EAGLE connects WIREs with PADs/VIAs only through a SIGNAL of the same name.",
    "  ",
    " Use SHOW to find the name of a wire (for example S$1) and type this name",
    " with the SIGNAL and VIA commands, so that pads and vias join that signal.",
    " Avoid typing errors: a misspelt name makes a new signal that is not",
    " connected to the wire.",
    " ",
    " RATSNEST shows the connections still missing. Move the packages until",
    " their pads lie exactly on the coordinates of the wires and run RATSNEST",
    " again until EAGLE reports \"Nothing to do!\". Then every wire is connected",
    " to its pads and vias.",
    " ",
    " Now run the DRC and check the layout.",
    " ",
};

// The resolution of Gerber in mil, in English, and the start of the screen messages.
constexpr std::string_view kPage5[] = {
    "",
    " Please notice that Gerber is based on mil values. Consequently it is",
    " not possible to use even mm values for track width. 1,0 mm = 39,37 mil.",
    " Gerber rounds to 39,4 mil = 1,00076 mm.",
    " ",
    " ",
    " Screen messages:",
    " ",
    " PLOTVEX0.EXE generates an EAGLE script file from Gerber data.",
    " Draw apertures (wires) can be separated from flash apertures (pad/via).",
};

// The sample screen once more, as the German version shows it.
constexpr std::string_view kPage6[] = {
    kBlankLine.substr(0, 74),
    kSampleBannerGerman,
    kSampleSplit1,
    kSampleSplit2,
    kSampleSplitEnglish,
    " ",
    kSampleShapesGerman,
    kSampleRectangle,
    kSampleCircle,
    kSampleOctagon,
    kSampleOval,
    kSampleMacro,
    " ",
    kSampleReadMe,
    kSampleNameHint,
    kSampleFilePrompt,
    " ",
    kSampleWirePrompt,
    kSamplePadPrompt,
    kSampleEnd,
    kSampleApertureTable,
    " ",
    kSampleRunScript,
    kSampleScriptPath,
    kSampleKeyWait,
    " ",
    kUnderscoreRule,
};

// One row of the page table. The members are filled by position in kHelpPages, so their order here
// matters.
struct HelpPage {
  // A view, not a copy: it points into the kPage arrays, which have static storage, and carries
  // each array's own length.
  std::span<const std::string_view> lines;
  // The first paddedLines lines are filled with blanks to the full screen
  // width, so that their white background forms one block.
  std::size_t paddedLines;
  // Shown with a line end above the prompt, when not empty.
  std::string_view promptLine;
  std::string_view prompt;
};

// Table order is display order. Pages 1 and 2 take their padding count from std::size, so lines
// added there are padded too; the counts 1 and 4 for pages 3 and 5 are fixed and need adjusting
// when lines are inserted at their top.
constexpr HelpPage kHelpPages[] = {
    {kPage1, std::size(kPage1), {}, "Enter for next "},
    {kPage2, std::size(kPage2), {}, "Enter for next"},
    {kPage3, 1, "Enter for next", " "},
    {kPage4, 0, {}, "Enter for next"},
    {kPage5, 4, {}, "Enter for next"},
    {kPage6, 0, {}, "Enter for next"},
};

// Screen columns of a UTF-8 text: "│" and "ü" take one column each.
std::size_t screenColumns(std::string_view text) {
  std::size_t columns = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so each character counts once
  // by its lead byte: "ü" is C3 BC, where C3 counts and BC does not, giving 1.
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
  return columns;
}

// Fills the row with real blanks in the current colours, so the caller has to set the page colours
// first.
void showPaddedLine(ConverterState& state, std::string_view line) {
  show(state, line);
  std::size_t columns = screenColumns(line);
  // The test guards an unsigned subtraction: at 81 columns the difference would wrap to a huge
  // count, and substr would then return the whole blank line. An empty line gets 80 blanks, a line
  // of 80 columns or more none.
  if (columns < kScreenWidth) show(state, kBlankLine.substr(0, kScreenWidth - columns));
  showLine(state);
}

}  // namespace

// Runs through all pages with no early way out of its own loop, and returns with black on white
// still set, so code that prints next in other colours has to set them.
void showHelpPages(ConverterState& state) {
  // Done once, ahead of the loop; nothing in the loop clears again between pages.
  clearScreen(state);
  setColour(state, Colour::Black, Colour::White);
  for (const HelpPage& page : kHelpPages) {
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
      // Padding covers a leading run of lines only: with a count of 4, indices 0 to 3 are padded
      // and index 4 onwards is written at its own length.
      if (i < page.paddedLines) {
        showPaddedLine(state, page.lines[i]);
      } else {
        showLine(state, page.lines[i]);
      }
    }
    // Takes the prompt out of the page's white block; it has to come before promptLine, which
    // belongs to the prompt and not to the text.
    setColour(state, Colour::White, Colour::Black);
    // Only page 3 sets this: its wording stands on a line of its own and the wait then gets a
    // single blank as prompt. Without the test the other pages would gain an empty line.
    if (!page.promptLine.empty()) showLine(state, page.promptLine);
    // Whatever is typed, even nothing at the end of input, only turns the page.
    waitForEnter(state, page.prompt);
    // The colours set before the loop serve the first page only; without this, page 2 onwards
    // would appear in the prompt's white on black.
    setColour(state, Colour::Black, Colour::White);
  }
  showLine(state, " ");
}

}  // namespace plotvex
