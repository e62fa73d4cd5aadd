// Splitting Gerber bytes into data blocks and extended commands, across pieces, with line numbers.
#include "exact/gerber/block_scanner.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "exact/gerber/block_text.h"

namespace plotvex::exact {

namespace {

// A data block is a few dozen bytes; a longer one is no Gerber. An extended
// command holds a whole macro, whose outline may have thousands of points.
constexpr std::size_t longestDataBlock = 64 * 1024;
constexpr std::size_t longestExtendedCommand = 4 * 1024 * 1024;

// NUL, the DOS end-of-file mark 0x1A and other control bytes carry nothing.
constexpr bool isControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t') || u == 0x7F;
}

// The bytes that end a run of plain block text: the control bytes, "%", and
// "*" (which an extended command keeps inside it).
enum ByteStop : std::uint8_t { kEndsDataRun = 1, kEndsExtendedRun = 2 };

constexpr std::array<std::uint8_t, 256> kByteStops = [] {
  std::array<std::uint8_t, 256> stops{};
  for (int b = 0; b < 256; ++b) {
    if (isControl(static_cast<char>(b)) || b == '%') stops[b] = kEndsDataRun | kEndsExtendedRun;
  }
  stops['*'] = kEndsDataRun;
  return stops;
}();

bool endsRun(char c, std::uint8_t kind) {
  return (kByteStops[static_cast<unsigned char>(c)] & kind) != 0;
}

// Where a run of data-block text may end, eight bytes at a time: the first
// byte from `at` below 0x20 (a control byte, or a tab, which the caller
// passes on), 0x7F, "%" or "*"; or the last word of eight bytes reached.
// In each word the lowest flagged byte is exact: a borrow runs only upward
// from a byte that is flagged in truth.
std::size_t likelyDataRunEnd(std::string_view bytes, std::size_t at) {
  if constexpr (std::endian::native != std::endian::little) return at;
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  constexpr auto zeroByteIn = [](std::uint64_t w) { return (w - kOnes) & ~w & kHighBits; };
  constexpr std::uint64_t kFirstVisible = 0x20;
  for (; at + sizeof(std::uint64_t) <= bytes.size(); at += sizeof(std::uint64_t)) {
    std::uint64_t w;
    std::memcpy(&w, bytes.data() + at, sizeof w);
    const std::uint64_t flagged = ((w - kOnes * kFirstVisible) & ~w & kHighBits) |
                                  zeroByteIn(w ^ (kOnes * 0x7F)) | zeroByteIn(w ^ (kOnes * '%')) |
                                  zeroByteIn(w ^ (kOnes * '*'));
    if (flagged != 0) return at + static_cast<std::size_t>(std::countr_zero(flagged)) / 8;
  }
  return at;
}

// "G04 ..." or "G4 ...", the text of a comment block so far.
bool isComment(std::string_view text) {
  if (text.size() < 2 || (text[0] != 'G' && text[0] != 'g')) return false;
  std::size_t at = 1;
  while (at < text.size() && text[at] == '0') ++at;
  return at < text.size() && text[at] == '4' &&
         (at + 1 == text.size() || text[at + 1] < '0' || text[at + 1] > '9');
}

std::string_view withoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string shownBlock(std::string_view text) {
  constexpr std::size_t longestShown = 60;
  std::string shown;
  for (const char c : text.substr(0, longestShown)) {
    const auto u = static_cast<unsigned char>(c);
    shown.push_back(u >= 0x20 && u < 0x7F ? c : '?');
  }
  if (text.size() > longestShown) shown += "...";
  return shown;
}

void BlockScanner::countLineEnd(char c) {
  // CR LF is one line end, and so are a lone CR and a lone LF.
  if (c == '\n' && previousWasCr_) {
    previousWasCr_ = false;
    return;
  }
  ++lineEnds_;
  previousWasCr_ = c == '\r';
  lineHasBytes_ = false;
}

void BlockScanner::keep(char c, const ScanWarner& warn) {
  if (overflowed_ || isControl(c)) return;
  if (text_.empty()) {
    // A data block begins at its first visible byte; "   X100*" is line 1's.
    if (!inExtended_ && isBlank(c)) return;
    if (!inExtended_) blockLine_ = lineEnds_ + 1;
  }
  const std::size_t limit = inExtended_ ? longestExtendedCommand : longestDataBlock;
  if (text_.size() >= limit) {
    warn(blockLine_, inExtended_ ? "extended command longer than 4 MiB skipped"
                                 : "block longer than 64 KiB without \"*\" skipped");
    overflowed_ = true;
    text_.clear();
    return;
  }
  text_.push_back(c);
}

bool BlockScanner::close(ScannedBlock::Kind kind, const BlockTaker& take) {
  const bool skipped = overflowed_;
  overflowed_ = false;
  const std::string_view text = withoutTrailingBlanks(text_);
  bool goOn = true;
  // A lone "*" between blocks, or "%%", is an empty block that says nothing.
  if (!skipped && !text.empty()) goOn = take(ScannedBlock{kind, text, blockLine_});
  text_.clear();
  return goOn;
}

// The length of the run of bytes from `at` that are simply kept: no line
// end, no control byte, no "%", and no "*" outside an extended command.
std::size_t BlockScanner::plainRun(std::string_view bytes, std::size_t at) const {
  const std::uint8_t kind = inExtended_ ? kEndsExtendedRun : kEndsDataRun;
  std::size_t end = inExtended_ ? at : likelyDataRunEnd(bytes, at);
  while (end < bytes.size() && !endsRun(bytes[end], kind)) ++end;
  return end - at;
}

// "X100Y200D01*" whole in the bytes from `at`, with no line end inside it,
// is taken where it lies; the length of its text, or 0 when the block needs
// the byte by byte road (it runs on past the piece, holds a line end or a
// "%" of a comment, or is too long).
std::size_t BlockScanner::wholeDataBlock(std::string_view bytes, std::size_t at) const {
  if (!text_.empty() || inExtended_ || overflowed_ || isBlank(bytes[at]) ||
      endsRun(bytes[at], kEndsDataRun)) {
    return 0;
  }
  const std::size_t run = plainRun(bytes, at);
  if (at + run == bytes.size() || bytes[at + run] != '*' || run >= longestDataBlock) return 0;
  return run;
}

bool BlockScanner::feed(std::string_view bytes, const BlockTaker& take, const ScanWarner& warn) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const char c = bytes[at];
    if (const std::size_t whole = wholeDataBlock(bytes, at); whole != 0) {
      previousWasCr_ = false;
      lineHasBytes_ = true;
      blockLine_ = lineEnds_ + 1;
      const std::string_view text = withoutTrailingBlanks(bytes.substr(at, whole));
      at += whole;  // onto the "*"
      if (!take(ScannedBlock{ScannedBlock::Kind::data, text, blockLine_})) return false;
      // "X0Y0D03*\r\n": the line end after the block, counted at once.
      while (at + 1 < bytes.size() && (bytes[at + 1] == '\r' || bytes[at + 1] == '\n')) {
        countLineEnd(bytes[++at]);
      }
      continue;
    }
    // Most bytes are letters and digits of a block: they go in as a run.
    if (!overflowed_ && !isControl(c) && !text_.empty()) {
      const std::size_t run = plainRun(bytes, at);
      const std::size_t limit = inExtended_ ? longestExtendedCommand : longestDataBlock;
      if (run > 1 && text_.size() + run < limit) {
        text_.append(bytes.substr(at, run));
        previousWasCr_ = false;
        lineHasBytes_ = true;
        at += run - 1;
        continue;
      }
    }
    if (c == '\r' || c == '\n') {
      countLineEnd(c);
      continue;
    }
    previousWasCr_ = false;
    lineHasBytes_ = true;
    if (inExtended_) {
      if (c == '%') {
        inExtended_ = false;
        if (!close(ScannedBlock::Kind::extended, take)) return false;
      } else {
        keep(c, warn);
      }
    } else if (c == '*') {
      if (!close(ScannedBlock::Kind::data, take)) return false;
    } else if (c == '%' && isComment(text_)) {
      // "G04 #@! %TF.Part,Single*": a comment may quote an extended command.
      keep(c, warn);
    } else if (c == '%') {
      if (!withoutTrailingBlanks(text_).empty() && !overflowed_) {
        warn(blockLine_, "block \"" + shownBlock(text_) + "\" without \"*\" skipped");
      }
      text_.clear();
      overflowed_ = false;
      inExtended_ = true;
      blockLine_ = lineEnds_ + 1;
    } else {
      keep(c, warn);
    }
  }
  return true;
}

void BlockScanner::finish(const ScanWarner& warn) {
  const std::string_view text = withoutTrailingBlanks(text_);
  if (inExtended_) {
    warn(blockLine_, "extended command \"%" + shownBlock(text) +
                         "\" without its closing \"%\" at the end of the file skipped");
  } else if (!text.empty() && !overflowed_) {
    warn(blockLine_,
         "block \"" + shownBlock(text) + "\" without \"*\" at the end of the file skipped");
  }
  text_.clear();
  inExtended_ = false;
  overflowed_ = false;
}

}  // namespace plotvex::exact
