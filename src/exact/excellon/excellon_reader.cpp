// Exact mode's reader of Excellon drill files.
#include "exact/excellon/excellon_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "exact/shapes/units.h"

namespace plotvex::exact {

namespace {

// The digits of implied-decimal coordinates where the file gives no format:
// the usual 2.4 for inch and 3.3 for millimetres.
constexpr int kInchIntegerDigits = 2;
constexpr int kInchDecimalDigits = 4;
constexpr int kMetricIntegerDigits = 3;
constexpr int kMetricDecimalDigits = 3;
// A line longer than this is no Excellon line: it is cut and warned about.
constexpr std::size_t kLongestLine = 4096;
// A repeat code asks for at most this many holes.
constexpr long kMostRepeats = 100000;

// One letter and the characters of its number, kept as text because a coordinate, a code and a
// tool size each read them by rules of their own.
struct Word {
  char letter = 0;
  std::string text;
};

// The cast to unsigned char matters: toupper is undefined for negative values, which bytes beyond
// ASCII have where char is signed.
std::string upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// A number that takes up the whole text, or none. from_chars reads a minus but no plus, so a
// leading plus is dropped first; the check of the end turns down text such as "1.2.3", where
// reading stops after 1.2.
std::optional<double> decimal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Leading zeros are fine, so T01 and T1 name the same tool and G05 equals G5. A leading plus, a
// point or a number too large for long gives none.
std::optional<long> integer(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "X1.5Y-2G85X3Y-2" → X 1.5, Y -2, G 85, X 3, Y -2; none for a line that is
// not of letters each followed by a number.
std::optional<std::vector<Word>> words(std::string_view line) {
  std::vector<Word> out;
  std::size_t at = 0;
  while (at < line.size()) {
    const char letter = line[at];
    if (!std::isalpha(static_cast<unsigned char>(letter))) return std::nullopt;
    std::size_t end = at + 1;
    // Signs and points are gathered wherever they stand, so "X1-2" comes out as one word with the
    // text "1-2". The number readers turn such a text down later.
    while (end < line.size() && (std::isdigit(static_cast<unsigned char>(line[end])) ||
                                 line[end] == '.' || line[end] == '-' || line[end] == '+')) {
      ++end;
    }
    if (end == at + 1) return std::nullopt;
    out.push_back({letter, std::string(line.substr(at + 1, end - at - 1))});
    at = end;
  }
  return out;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::optional<Plating> platingOf(std::string_view words) {
  const std::string text = upper(words);
  // The negative names go first: "NONPLATED" contains "PLATED" and "NPTH" contains "PTH", so in
  // the other order such a hole would come out plated.
  if (contains(text, "NONPLATED") || contains(text, "NON_PLATED") || contains(text, "NPTH")) {
    return Plating::nonPlated;
  }
  if (contains(text, "PLATED") || contains(text, "PTH")) return Plating::plated;
  return std::nullopt;
}

struct Tool {
  double diameter = 0;  // the file's units
  std::optional<Plating> plating;
};

// A move with coordinates makes a hole in drill mode, nothing in rapid mode, and a slot in route
// mode, there only while the tool is down.
enum class Mode : std::uint8_t { drill, rapid, route };

}  // namespace

// All that carries over from one line to the next: the format and unit, the tool table, the tool
// in use, the position and the mode. feed() cuts the bytes into lines, line() sorts them into
// comments, header and body, and emit() hands holes to the sink.
struct ExcellonReader::State {
  DrillSink sink;
  Plating unsaid;
  DrillCounts counts;
  std::string pending;
  // The piece before ended on CR: an LF opening this one ends no line.
  bool afterCarriageReturn = false;
  bool header = false;
  bool ended = false;
  bool inch = true;
  bool unitGiven = false;
  // LZ keeps the leading zeros (trailing ones left out), TZ the trailing
  // ones: implied-decimal values are read from the left or from the right.
  bool leadingKept = false;
  int integerDigits = 0;  // 0 until the file gives its format
  int decimalDigits = 0;
  bool incremental = false;
  // The file says its coordinates are decimal numbers ("FORMAT={… / decimal}"):
  // one without a point is a whole number of units.
  bool decimalOnly = false;
  std::map<long, Tool> tools;
  // Two levels of plating: this one holds for the whole file, while nextToolPlating waits for the
  // next tool that is given a size and is then used up.
  std::optional<Plating> filePlating;
  std::optional<Plating> nextToolPlating;
  // No tool yet. currentTool() takes zero and below as none, so T0 puts the tool away as well.
  long tool = -1;
  Point position;  // the file's units, before the G93 origin
  Point origin;
  Mode mode = Mode::drill;
  bool toolDown = false;
  bool warnedArc = false;

  void warn(std::string_view message) {
    // Counted even when the sink has no warning callback. The line number is the count of lines
    // begun so far, which is the line being read.
    ++counts.warnings;
    if (sink.warning) sink.warning(counts.lines, message);
  }

  int integers() const {
    // Either count above zero marks a given format, so a format of 0:5 is taken as it stands and
    // not replaced by the usual digits. decimals() has to make the same test, or the two would mix
    // formats.
    if (integerDigits > 0 || decimalDigits > 0) return integerDigits;
    return inch ? kInchIntegerDigits : kMetricIntegerDigits;
  }
  int decimals() const {
    if (integerDigits > 0 || decimalDigits > 0) return decimalDigits;
    return inch ? kInchDecimalDigits : kMetricDecimalDigits;
  }

  // A coordinate in the file's units, decimal or implied-decimal.
  std::optional<double> coordinate(std::string_view text) const {
    // A point in the text wins over the implied format, so a file may mix both ways of writing.
    if (decimalOnly || contains(text, ".")) return decimal(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
      negative = text.front() == '-';
      text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) {
          return std::isdigit(static_cast<unsigned char>(c));
        })) {
      return std::nullopt;
    }
    double value = 0;
    for (const char c : text) value = value * 10 + (c - '0');
    // With format 2.4 and trailing zeros kept, "15000" is 15000 / 10^4 = 1.5. With leading zeros
    // kept, "015" lacks three of its six digits, so the scale falls from 4 to 1 and 15 / 10 = 1.5
    // again. Digits beyond the format raise the scale in the same way.
    int scale = decimals();
    if (leadingKept) scale -= integers() + decimals() - static_cast<int>(text.size());
    value /= std::pow(10.0, scale);
    return negative ? -value : value;
  }

  double toMm(double value) const { return inch ? value * kMmPerInch : value; }

  // Origin and position are added in the file's units and converted together. In an inch file, an
  // origin of 1 and a position of 0.5 give 1.5 * 25.4 = 38.1 mm.
  Point placed(Point at) const { return {toMm(at.x + origin.x), toMm(at.y + origin.y)}; }

  const Tool* currentTool() {
    if (tool <= 0) {
      warn("drill hit with no tool selected skipped");
      return nullptr;
    }
    const auto found = tools.find(tool);
    if (found != tools.end()) return &found->second;
    warn("tool T" + std::to_string(tool) + " has no size: its holes get none");
    // The tool is entered in the table with diameter 0, so its holes are still reported and the
    // warning comes once for this tool, not at each hole. A later definition replaces the entry.
    return &(tools[tool] = Tool{});
  }

  Plating platingFor(const Tool& chosen) const {
    // The closest statement wins: the tool's own, then the file's, then the plating the caller
    // gave for files that say nothing.
    if (chosen.plating) return *chosen.plating;
    if (filePlating) return *filePlating;
    return unsaid;
  }

  // The one way out to the sink, for hits and slots alike. Points and diameter are still in the
  // file's units here and become millimetres with the unit in force at this moment. Without a tool
  // nothing is counted or sent, but callers still move the position on.
  void emit(Drill::Kind kind, Point from, Point to) {
    const Tool* chosen = currentTool();
    if (!chosen) return;
    Drill drill;
    drill.kind = kind;
    drill.at = placed(from);
    drill.to = placed(to);
    drill.diameter = toMm(chosen->diameter);
    drill.plating = platingFor(*chosen);
    drill.tool = static_cast<int>(tool);
    drill.line = counts.lines;
    if (kind == Drill::Kind::hit) {
      ++counts.hits;
    } else {
      ++counts.slots;
    }
    if (sink.drill) sink.drill(drill);
  }

  // Comments carry attributes that change how the file is read. The text is put in capitals first,
  // so case does not matter, and the first kind that matches is the only one looked at.
  void comment(std::string_view text) {
    const std::string words = upper(text);
    constexpr std::string_view kFileFunction = "TF.FILEFUNCTION,";
    constexpr std::string_view kAperFunction = "TA.APERFUNCTION,";
    if (const std::size_t at = words.find(kFileFunction); at != std::string::npos) {
      const std::string value = words.substr(at + kFileFunction.size());
      if (value.starts_with("NONPLATED")) filePlating = Plating::nonPlated;
      if (value.starts_with("PLATED")) filePlating = Plating::plated;
    } else if (const std::size_t at = words.find(kAperFunction); at != std::string::npos) {
      // "TA.AperFunction,Plated,PTH,ViaDrill" makes the next sized tool plated. A function with no
      // plating word clears what was waiting, and that tool falls back to the file's plating.
      nextToolPlating = platingOf(words.substr(at + kAperFunction.size()));
    } else if (const std::size_t at = words.find("TYPE="); at != std::string::npos) {
      filePlating = platingOf(words.substr(at));
    } else if (words.find("FORMAT={") != std::string::npos) {
      decimalOnly = words.find("DECIMAL") != std::string::npos;
    } else if (const std::size_t at = words.find("FILE_FORMAT="); at != std::string::npos) {
      format(words.substr(at + std::string_view("FILE_FORMAT=").size()), ':');
    }
  }

  // "3:3" (FILE_FORMAT) or "000.000" (a METRIC or INCH line).
  void format(std::string_view text, char between) {
    const std::size_t split = text.find(between);
    if (split == std::string_view::npos) return;
    // Numbers stand on both sides of the colon, so "3:3" gives 3 and 3. In the other form the
    // count of characters is the format: "000.000" gives 3 and 3, "00.0000" gives 2 and 4.
    if (between == ':') {
      const auto whole = integer(text.substr(0, split));
      const auto part = integer(text.substr(split + 1));
      if (whole && part && *whole >= 0 && *part >= 0 && *whole + *part > 0) {
        integerDigits = static_cast<int>(*whole);
        decimalDigits = static_cast<int>(*part);
      }
      return;
    }
    integerDigits = static_cast<int>(split);
    decimalDigits = static_cast<int>(text.size() - split - 1);
  }

  void units(std::string_view line) {
    std::size_t from = 0;
    bool first = true;
    // The comparison lets an empty last part through as well. The loop ends because the step past
    // the last part sets from to one more than the size.
    while (from <= line.size()) {
      const std::size_t comma = line.find(',', from);
      const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
      const std::string_view part = line.substr(from, end - from);
      if (first) {
        inch = part.starts_with("INCH");
        unitGiven = true;
      } else if (part == "LZ") {
        leadingKept = true;
      } else if (part == "TZ") {
        leadingKept = false;
      } else if (contains(part, ".")) {
        format(part, '.');
      } else if (!part.empty()) {
        warn("unknown unit word " + std::string(part) + " skipped");
      }
      first = false;
      from = end + 1;
    }
  }

  // T1C0.8, T01F200S65C0.0300: defines a tool where it gives a size, and
  // selects it in the body.
  void toolWord(const std::vector<Word>& line) {
    const auto number = integer(line[0].text);
    if (!number || *number < 0) {
      warn("tool number " + line[0].text + " unreadable, line skipped");
      return;
    }
    bool sized = false;
    for (std::size_t i = 1; i < line.size(); ++i) {
      if (line[i].letter != 'C') continue;  // feeds, speeds and the rest say nothing of the hole
      const auto size = decimal(line[i].text);
      if (!size || *size < 0) {
        warn("tool size C" + line[i].text + " unreadable, tool skipped");
        return;
      }
      Tool defined{*size, nextToolPlating};
      // Used up by this tool, so a tool defined after it without an attribute of its own does not
      // inherit the plating.
      nextToolPlating.reset();
      tools[*number] = defined;
      sized = true;
    }
    // In the header "T1C0.8" only defines the tool. In the body the same line defines and selects
    // it, and a bare "T1" selects it in either place.
    if (!header || !sized) tool = *number;
  }

  // Returns false for a line it does not know, and line() then warns. Tool definitions do not come
  // here; line() sends them to bodyLine() even inside the header.
  bool headerLine(const std::string& line) {
    if (line == "%" || line == "M95") {
      header = false;
      return true;
    }
    if (line.starts_with("METRIC") || line.starts_with("INCH")) {
      units(line);
      return true;
    }
    // Header words that say nothing of where the holes are.
    static constexpr std::string_view kIgnored[] = {"FMAT", "VER", "DETECT", "ATC",  "OM48",
                                                    "BLKD", "SBK", "SG",     "TCST", "RUNTIME",
                                                    "AFS",  "CP",  "G90",    "G05"};
    if (line == "M71" || line == "M72") {
      inch = line == "M72";
      return true;
    }
    if (line == "ICI,ON" || line == "ICI") {
      incremental = true;
      return true;
    }
    for (const std::string_view word : kIgnored) {
      if (line.starts_with(word)) return true;
    }
    return false;
  }

  // Words are read from left to right and gathered; the hole is made only once the whole line is
  // read. Thus a mode code holds for coordinates on its own line, wherever it stands, and an
  // unreadable coordinate drops the line before it makes a hole.
  void bodyLine(const std::string& line) {
    const auto parsed = words(line);
    if (!parsed || parsed->empty()) {
      warn("unreadable line " + line + " skipped");
      return;
    }
    const std::vector<Word>& list = *parsed;
    if (list[0].letter == 'T') {
      toolWord(list);
      return;
    }
    if (list[0].letter == 'R') {
      repeat(list);
      return;
    }
    std::optional<double> x;
    std::optional<double> y;
    bool slot = false;
    bool zeroSet = false;
    Point slotStart;
    for (const Word& word : list) {
      switch (word.letter) {
        case 'X':
        case 'Y': {
          const auto value = coordinate(word.text);
          if (!value) {
            warn("coordinate " + std::string(1, word.letter) + word.text +
                 " unreadable, line skipped");
            return;
          }
          (word.letter == 'X' ? x : y) = value;
          break;
        }
        case 'G': {
          const auto code = integer(word.text);
          if (!code) {
            warn("unreadable G code G" + word.text + ", line skipped");
            return;
          }
          if (*code == 85) {
            // What came before G85 is the start of the slot. Moving the position there and
            // clearing x and y lets the end inherit what it leaves out: "X1.5Y-2G85X3" runs from
            // (1.5, -2) to (3, -2). Incremental ends count from the start too.
            slotStart = moved(x, y);
            position = slotStart;
            x.reset();
            y.reset();
            slot = true;
          } else if (!gCode(*code, zeroSet)) {
            warn("unknown code G" + word.text + " skipped");
          }
          break;
        }
        case 'M': {
          const auto code = integer(word.text);
          if (!code || !mCode(*code)) warn("unknown code M" + word.text + " skipped");
          // Coordinates on the line that ends the program make no hole.
          if (ended) return;
          break;
        }
        default:
          warn("unknown word " + std::string(1, word.letter) + word.text + " skipped");
      }
    }
    if (slot) {
      const Point end = moved(x, y);
      emit(Drill::Kind::slot, slotStart, end);
      position = end;
      return;
    }
    // A line of codes alone changes modes and nothing else. Going on would drill a second hole at
    // the old position in drill mode.
    if (!x && !y) return;
    // With G93 the coordinates are the new origin, not a move: no hole is made and the position
    // stays as it was.
    if (zeroSet) {
      origin = {x.value_or(0), y.value_or(0)};
      return;
    }
    const Point end = moved(x, y);
    if (mode == Mode::drill) {
      emit(Drill::Kind::hit, end, end);
    } else if (mode == Mode::route && toolDown) {
      // The slot starts at the position before this move, so the position may only be updated
      // afterwards. Moves in a row thus join end to end.
      emit(Drill::Kind::slot, position, end);
    }
    position = end;
  }

  // Where the given coordinates lead, without going there. An axis left out keeps its value: after
  // "X1Y2", the line "Y3" means (1, 3).
  Point moved(std::optional<double> x, std::optional<double> y) const {
    Point end = position;
    if (x) end.x = incremental ? position.x + *x : *x;
    if (y) end.y = incremental ? position.y + *y : *y;
    return end;
  }

  // True for a code that is known, even one without effect on the holes; false makes bodyLine()
  // warn. G85 is handled there and does not reach this switch.
  bool gCode(long code, bool& zeroSet) {
    switch (code) {
      case 0:
        mode = Mode::rapid;
        return true;
      case 1:
        mode = Mode::route;
        return true;
      case 2:
      case 3:
        mode = Mode::route;
        // Only the ends of the arc are kept, and this warning comes once per reader. Words for its
        // centre or radius are reported one by one as unknown words.
        if (!warnedArc) warn("routed arc drawn as a straight slot");
        warnedArc = true;
        return true;
      case 5:
      case 81:
        mode = Mode::drill;
        // Leaving route mode also lifts the tool, so a later G01 cuts no slot until M15 lowers it
        // again.
        toolDown = false;
        return true;
      case 90:
        incremental = false;
        return true;
      case 91:
        incremental = true;
        return true;
      case 93:
        zeroSet = true;
        return true;
      case 4:   // dwell
      case 40:  // cutter compensation off
      case 41:
      case 42:
        return true;
      default:
        return false;
    }
  }

  bool mCode(long code) {
    switch (code) {
      case 30:
      case 0:
        ended = true;
        return true;
      case 15:
        toolDown = true;
        return true;
      case 16:
      case 17:
        toolDown = false;
        return true;
      case 48:
        header = true;
        return true;
      case 71:
        inch = false;
        return true;
      case 72:
        inch = true;
        return true;
      case 47:  // operator message
      case 6:
      case 9:
        return true;
      default:
        return false;
    }
  }

  // R05X0.1Y0: five more holes, each this far on from the one before.
  void repeat(const std::vector<Word>& list) {
    const auto times = integer(list[0].text);
    if (!times || *times < 0 || *times > kMostRepeats) {
      warn("repeat count R" + list[0].text + " unreadable, line skipped");
      return;
    }
    // An axis not named keeps a step of 0. The step is added to the position in absolute mode too.
    Point step;
    for (std::size_t i = 1; i < list.size(); ++i) {
      const auto value = coordinate(list[i].text);
      if ((list[i].letter != 'X' && list[i].letter != 'Y') || !value) {
        warn("unreadable repeat word " + std::string(1, list[i].letter) + list[i].text +
             ", line skipped");
        return;
      }
      (list[i].letter == 'X' ? step.x : step.y) = *value;
    }
    // From X1, "R3X0.1" drills at 1.1, 1.2 and 1.3 and leaves the position at the last hole, from
    // where the next incremental move or repeat goes on. These are hits whatever the mode is.
    for (long i = 0; i < *times; ++i) {
      position = {position.x + step.x, position.y + step.y};
      emit(Drill::Kind::hit, position, position);
    }
  }

  void line(std::string_view raw) {
    // Blank lines, comments and lines after the end count as well, so that the numbers in warnings
    // and holes match the file's own lines.
    ++counts.lines;
    if (ended) return;
    std::string text;
    for (const char c : raw) {
      if (!std::isspace(static_cast<unsigned char>(c))) text += c;
    }
    if (text.empty()) return;
    if (text.front() == ';') {
      // Taken from the raw line, as the copy in text has lost its blanks.
      comment(raw.substr(raw.find(';') + 1));
      return;
    }
    if (const std::size_t semicolon = text.find(';'); semicolon != std::string::npos) {
      text.resize(semicolon);  // a comment after the command
    }
    text = upper(text);
    if (text == "M48") {
      header = true;
      return;
    }
    // The digit tells a tool such as "T1C0.8" from header words such as "TCST", which headerLine()
    // has to see.
    const bool toolLine =
        text.size() > 1 && text[0] == 'T' && std::isdigit(static_cast<unsigned char>(text[1]));
    if (header && !toolLine) {
      if (!headerLine(text)) warn("unknown header line " + text + " skipped");
      return;
    }
    if (!header && text == "%") return;  // the rewind stop
    bodyLine(text);
  }
};

ExcellonReader::ExcellonReader(DrillSink sink, Plating unsaid) : state_(std::make_unique<State>()) {
  state_->sink = std::move(sink);
  state_->unsaid = unsaid;
}

// Defined here, where State is complete, as deleting it through its owning pointer requires.
ExcellonReader::~ExcellonReader() = default;

// Pieces may be cut anywhere, even within a line: what has no line end yet waits in pending for
// the next call. CR, LF and CR LF each end one line.
void ExcellonReader::feed(std::string_view bytes) {
  State& s = *state_;
  if (s.afterCarriageReturn && !bytes.empty() && bytes.front() == '\n') bytes.remove_prefix(1);
  s.afterCarriageReturn = false;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      s.pending.append(bytes);
      if (s.pending.size() > kLongestLine) {
        // The line is read before the warning so that it is counted first and the warning carries
        // its number.
        s.line(s.pending.substr(0, kLongestLine));
        s.warn("line longer than " + std::to_string(kLongestLine) + " characters cut");
        s.pending.clear();
      }
      return;
    }
    s.pending.append(bytes.substr(0, end));
    if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') {
      bytes.remove_prefix(end + 2);
    } else {
      // A CR as the last byte may be half of a CR LF pair. The line ends now, and the flag lets
      // the next piece drop its opening LF instead of counting an empty line.
      s.afterCarriageReturn = bytes[end] == '\r' && end + 1 == bytes.size();
      bytes.remove_prefix(end + 1);
    }
    s.line(s.pending.size() > kLongestLine ? s.pending.substr(0, kLongestLine) : s.pending);
    s.pending.clear();
  }
}

void ExcellonReader::finish() {
  State& s = *state_;
  // The last line may lack a line end. It has to be read before the checks below, since it may be
  // the M30 itself.
  if (!s.pending.empty()) {
    s.line(s.pending);
    s.pending.clear();
  }
  if (!s.ended) s.warn("no M30 at the end of the file");
  if (s.header) s.warn("the header (M48) never ends");
}

const DrillCounts& ExcellonReader::counts() const {
  return state_->counts;
}

}  // namespace plotvex::exact
