// Data blocks: the G, D, M, X, Y, I and J words of "G01X100Y200D01*" and what they do.
#include "exact/gerber/data_block.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "exact/gerber/block_text.h"
#include "exact/gerber/object_attributes.h"
#include "exact/gerber/operations.h"

namespace plotvex::exact {

namespace {

// More G codes than this in one block is no Gerber.
constexpr std::size_t mostGCodes = 8;
// Larger code numbers are broken fields; they are refused before they overflow.
constexpr int largestCode = 1'000'000;

// The X, Y, I and J words, in that order.
enum Axis : std::uint8_t { kX, kY, kI, kJ, kAxes };

// "X-0012", "X1.25": the text of a coordinate word and its digits, gathered
// as they are read; a decimal point makes the text the number as written.
// Only the text is set at first; the rest is read when the word is.
struct CoordinateWord {
  std::string_view text;  // null data: no such word in the block
  CoordinateDigits digits;
  bool decimalPoint;
};

// Filled for every block, so it is kept small and only partly cleared: the
// G codes past gCount are never read.
struct Words {
  std::array<int, mostGCodes> gCodes;
  std::size_t gCount = 0;
  int dCode = -1;
  int mCode = -1;
  // A word that is not in the block has no text at all, "X*" an empty one.
  std::array<CoordinateWord, kAxes> coordinates;
  std::string_view comment;  // the text after G04
  bool hasComment = false;

  bool has(Axis axis) const { return coordinates[axis].text.data() != nullptr; }
};

// "G04" or "G4" just read, and no digit can follow: the rest is a comment.
bool isCommentStart(std::string_view text) {
  if (text.size() < 2 || upper(text[0]) != 'G' || text.back() != '4') return false;
  for (std::size_t at = 1; at + 1 < text.size(); ++at) {
    if (text[at] != '0') return false;
  }
  return true;
}

std::string blockShown(std::string_view text) {
  return "\"" + shownBlock(text) + "*\"";
}

// The code number after G, D, M or N at `at`, which moves past it.
std::optional<int> codeNumber(std::string_view text, std::size_t& at) {
  const std::size_t first = at;
  std::size_t next = at;
  int value = 0;
  while (next < text.size() && isDigit(text[next])) {
    if (value < largestCode) value = value * 10 + (text[next] - '0');
    ++next;
  }
  at = next;
  if (next == first || value >= largestCode) return std::nullopt;
  return value;
}

// The value of eight digits, one to a byte, the first in the lowest byte:
// pairs, then fours, then all eight, by multiplying.
std::uint64_t eightDigitsValue(std::uint64_t digits) {
  constexpr std::uint64_t kLowBytesOfHalves = 0x000000FF000000FF;
  constexpr std::uint64_t kHundredAndMillion = 100 + (1000000ULL << 32);
  constexpr std::uint64_t kOneAndTenThousand = 1 + (10000ULL << 32);
  digits = digits * 10 + (digits >> 8);
  digits = (((digits & kLowBytesOfHalves) * kHundredAndMillion) +
            (((digits >> 16) & kLowBytesOfHalves) * kOneAndTenThousand)) >>
           32;
  return digits & 0xFFFFFFFF;
}

constexpr std::size_t kWordBytes = sizeof(std::uint64_t);

// The eight bytes of the text from `at`, the first in the lowest byte; the
// bytes past the text's end read as NUL, which is no digit. False when the
// whole text is shorter than eight bytes.
bool eightBytesAt(const char* bytes, std::size_t size, std::size_t at, std::uint64_t& w) {
  if (size < kWordBytes) return false;
  if (at + kWordBytes <= size) {
    std::memcpy(&w, bytes + at, kWordBytes);
  } else if (at >= size) {
    w = 0;
  } else {
    // The text's last eight bytes, moved down past those before `at`.
    std::memcpy(&w, bytes + size - kWordBytes, kWordBytes);
    w >>= 8 * (kWordBytes - (size - at));
  }
  return true;
}

// How many of the eight bytes are digits from the first on (0 to 8), and
// their value.
std::size_t digitRun(std::uint64_t w, std::uint64_t& value) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  constexpr std::uint64_t kAboveNine = 0x76;  // 0x0A + 0x76 sets the high bit
  // "0" to "9" become 0 to 9 and nothing else does; a byte above 9 is
  // flagged, and the lowest flag is exact (a carry runs only upward).
  const std::uint64_t values = w ^ (kOnes * '0');
  const std::uint64_t notDigit = ((values + kOnes * kAboveNine) | values) & kHighBits;
  const std::size_t count =
      notDigit == 0 ? kWordBytes : static_cast<std::size_t>(std::countr_zero(notDigit)) / 8;
  // The digits moved to the top, zeros in front of them.
  if (count != 0)
    value = eightDigitsValue(count == kWordBytes ? values : values << (8 * (kWordBytes - count)));
  return count;
}

// The run of one to eight digits at `at`, summed without a loop:
// coordinates of four to eight digits end where no branch can guess.
// Returns how many it took (0: the caller's loop reads them all), their
// value in `whole`; the caller's loop reads on past the eighth.
std::size_t leadingDigits(const char* bytes, std::size_t size, std::size_t at,
                          std::uint64_t& whole) {
  if constexpr (std::endian::native != std::endian::little) return 0;
  std::uint64_t w;
  if (!eightBytesAt(bytes, size, at, w)) return 0;
  return digitRun(w, whole);
}

// The signed digits after X, Y, I or J: "-0012", "+5", "1.25".
void readCoordinate(std::string_view text, std::size_t& at, CoordinateWord& word) {
  // Summed in locals: the word lies in memory that the text's bytes might
  // alias, so the compiler would store it back at every digit.
  const char* const bytes = text.data();
  const std::size_t size = text.size();
  const std::size_t first = at;
  std::size_t next = at;
  bool negative = false;
  if (next < size && (bytes[next] == '+' || bytes[next] == '-')) {
    negative = bytes[next] == '-';
    ++next;
  }
  const std::size_t digitsStart = next;
  std::uint64_t whole = 0;
  std::size_t count = 0;
  const std::size_t gathered = leadingDigits(bytes, size, next, whole);
  count += gathered;
  next += gathered;
  bool decimalPoint = false;
  for (; next < size; ++next) {
    const auto digit = static_cast<unsigned>(bytes[next] - '0');
    if (digit < 10) {
      whole = whole * 10 + digit;
      ++count;
    } else if (bytes[next] == '.') {
      decimalPoint = true;
    } else {
      break;
    }
  }
  // Writers that omit leading zeros write none, so this rarely looks far.
  std::size_t leadingZeros = 0;
  while (leadingZeros + 1 < count && bytes[digitsStart + leadingZeros] == '0') ++leadingZeros;
  word.digits = CoordinateDigits{whole, count, leadingZeros, negative};
  word.decimalPoint = decimalPoint;
  word.text = text.substr(first, next - first);
  at = next;
}

// How the split of a block ended: its words read, a word it does not know,
// or a blank met while blanks are not skipped.
enum class Split : std::uint8_t { words, problem, blank };

// Splits the block into its words; a problem comes with its reason.
Split splitWords(std::string_view text, bool skipBlanks, Words& words, std::string_view& problem) {
  std::size_t at = 0;
  while (at < text.size()) {
    const char letter = upper(text[at]);
    if (isBlank(text[at])) {
      if (!skipBlanks) return Split::blank;
      ++at;
      continue;
    }
    ++at;
    if (letter == 'X' || letter == 'Y' || letter == 'I' || letter == 'J') {
      readCoordinate(text, at,
                     words.coordinates[letter == 'X'   ? kX
                                       : letter == 'Y' ? kY
                                       : letter == 'I' ? kI
                                                       : kJ]);
      continue;
    }
    if (letter != 'G' && letter != 'D' && letter != 'M' && letter != 'N') {
      problem = "unknown word in block";
      return Split::problem;
    }
    const auto number = codeNumber(text, at);
    if (!number) {
      problem = "code without a number in block";
      return Split::problem;
    }
    if (letter == 'G' && *number == 4) {
      // "G04 Title: top copper*": the rest of the block is the comment.
      words.hasComment = true;
      words.comment = text.substr(at);
      return Split::words;
    }
    if (letter == 'G') {
      if (words.gCount == mostGCodes) {
        problem = "too many G codes in block";
        return Split::problem;
      }
      words.gCodes[words.gCount++] = *number;
    } else if (letter == 'D') {
      words.dCode = *number;
    } else if (letter == 'M') {
      words.mCode = *number;
    }
    // "N10" is a sequence number of old punched-tape files; it says nothing.
  }
  return Split::words;
}

bool hasBlank(std::string_view text) {
  for (const char c : text) {
    if (isBlank(c)) return true;
  }
  return false;
}

// "X 1000 Y 2000 D03" is "X1000Y2000D03": blanks between and inside words
// say nothing, but those of a comment stay.
std::string compacted(std::string_view text) {
  std::string compact;
  bool inComment = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!inComment && isBlank(text[at])) continue;
    compact.push_back(text[at]);
    inComment = inComment || isCommentStart(compact);
  }
  return compact;
}

// "G04 #@! TF.FileFunction,Copper,L1,Top": a file attribute in comment
// form; some writers quote the whole command, "G04 #@! %TF.Part,Single".
void readComment(ReaderState& state, std::string_view comment) {
  while (!comment.empty() && isBlank(comment.front())) comment.remove_prefix(1);
  constexpr std::string_view attributeMark = "#@!";
  if (!comment.starts_with(attributeMark)) return;
  comment.remove_prefix(attributeMark.size());
  while (!comment.empty() && isBlank(comment.front())) comment.remove_prefix(1);
  if (comment.starts_with('%')) comment.remove_prefix(1);
  if (comment.starts_with("TF.") && state.sink.comment) state.sink.comment(comment);
  // "G04 #@! TO.N,GND*" and "G04 #@! TD*": object attributes in comment form.
  if (comment.starts_with("TO")) setObjectAttribute(state, comment.substr(2));
  if (comment.starts_with("TD")) deleteAttribute(state, comment.substr(2));
}

// Mode codes come before the operation of their block: "G01X100Y0D01".
void runGCode(ReaderState& state, int code, std::string_view text, std::uint64_t line) {
  switch (code) {
    case 1:
      state.interpolation = Interpolation::linear;
      break;
    case 2:
      state.interpolation = Interpolation::clockwise;
      break;
    case 3:
      state.interpolation = Interpolation::counterClockwise;
      break;
    case 10:
    case 11:
    case 12:
      // Linear interpolation at ten times, once and a tenth the resolution
      // on old plotters; the coordinates are the same either way.
      state.interpolation = Interpolation::linear;
      break;
    case 36:
      beginRegion(state, line);
      break;
    case 37:
      break;  // after the operation
    case 54:  // "G54D10": the D-code that follows selects
    case 55:  // "G55D03": prepare for a flash
      break;
    case 70:
      stateUnit(state, Unit::inch);
      state.unit = Unit::inch;
      break;
    case 71:
      stateUnit(state, Unit::millimetre);
      state.unit = Unit::millimetre;
      break;
    case 74:
      state.quadrant = QuadrantMode::single;
      break;
    case 75:
      state.quadrant = QuadrantMode::multi;
      break;
    case 90:
      state.format.incremental = false;
      break;
    case 91:
      state.format.incremental = true;
      break;
    default:
      warn(state, line,
           "unknown code G" + std::to_string(code) + " in block " + blockShown(text) + " skipped");
      break;
  }
}

// The point and offsets of the block, in millimetres; empty for a bad number.
bool readPosition(ReaderState& state, const Words& words, Point& to, Point& offset,
                  std::uint64_t line) {
  if (!state.formatStated && !state.formatWarned) {
    state.formatWarned = true;
    warn(state, line, "coordinates before any %FS read as 2.4 digits, leading zeros omitted");
  }
  const bool incremental = state.format.incremental;
  to = incremental ? Point{} : state.current;
  const std::array<double*, kAxes> fields{&to.x, &to.y, &offset.x, &offset.y};
  const double millimetres = millimetresPerUnit(state);
  for (std::size_t k = 0; k < kAxes; ++k) {
    if (!words.has(static_cast<Axis>(k))) continue;
    const AxisDigits& axis = k % 2 == 0 ? state.format.x : state.format.y;
    const CoordinateWord& word = words.coordinates[k];
    const auto value = word.decimalPoint ? parseDecimal(word.text)
                                         : coordinateValue(word.digits, axis, state.format.zeros);
    if (!value) return false;
    *fields[k] = *value * millimetres;
  }
  if (incremental) {
    to.x += state.current.x;
    to.y += state.current.y;
  }
  return true;
}

void runOperation(ReaderState& state, const Words& words, std::string_view text,
                  std::uint64_t line) {
  const bool hasCoordinates = words.has(kX) || words.has(kY) || words.has(kI) || words.has(kJ);
  int operation = words.dCode >= 1 && words.dCode <= 3 ? words.dCode : 0;
  // "X100Y200*" after a D01 draws again: the operation code is modal. Before
  // any operation ("G01X0Y0*" at the top of a file) the pen is up: a move.
  if (operation == 0 && hasCoordinates) operation = state.lastOperation ? state.lastOperation : 2;
  if (operation == 0) return;
  Point to;
  Point offset;
  if (!readPosition(state, words, to, offset, line)) {
    warn(state, line, "bad coordinate in block " + blockShown(text) + " skipped");
    return;
  }
  state.lastOperation = operation;
  if (operation == 1) {
    drawTo(state, to, offset, line);
  } else if (operation == 2) {
    moveTo(state, to, line);
  } else {
    flashAt(state, to, line);
  }
}

}  // namespace

void runDataBlock(ReaderState& state, std::string_view text, std::uint64_t line) {
  Words words;
  std::string_view problem;
  Split split = splitWords(text, false, words, problem);
  // Most blocks have no blank. One with blanks is read as its compacted
  // text: the split meets every blank between words, and one that stopped
  // early or at a comment looks for them.
  std::string compact;
  if (split == Split::blank || ((split == Split::problem || words.hasComment) && hasBlank(text))) {
    compact = compacted(text);
    text = compact;
    words = Words{};
    split = splitWords(text, true, words, problem);
  }
  if (split != Split::words) {
    warn(state, line, std::string(problem) + " " + blockShown(text) + " skipped");
    return;
  }
  bool endsRegion = false;
  for (std::size_t k = 0; k < words.gCount; ++k) {
    runGCode(state, words.gCodes[k], text, line);
    endsRegion = endsRegion || words.gCodes[k] == 37;
  }
  if (words.hasComment) readComment(state, words.comment);
  if (words.dCode >= firstApertureCode) {
    selectAperture(state, words.dCode);
  } else if (words.dCode == 0 || words.dCode > 3) {
    warn(state, line,
         "unknown code D" + std::to_string(words.dCode) + " in block " + blockShown(text) +
             " skipped");
  }
  runOperation(state, words, text, line);
  if (endsRegion) endRegion(state, line);
  if (words.mCode == 2 || words.mCode == 30) {
    state.ended = true;
  } else if (words.mCode >= 0 && words.mCode != 0 && words.mCode != 1) {
    // M00 and M01, the program and optional stops of old plotters, stop nothing here.
    warn(state, line,
         "unknown code M" + std::to_string(words.mCode) + " in block " + blockShown(text) +
             " skipped");
  }
}

}  // namespace plotvex::exact
