// Splitting Gerber bytes into data blocks and extended commands, across pieces, with line numbers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace plotvex::exact {

struct ScannedBlock {
  enum class Kind : std::uint8_t { data, extended };
  Kind kind = Kind::data;
  // A data block without its "*" ("X100Y200D01"); an extended command
  // without its two "%" ("FSLAX24Y24*MOIN*"). Line ends are taken out;
  // blanks stay, for the comments and attributes that hold them.
  std::string_view text;
  std::uint64_t line = 0;  // the line where the block's first character stands
};

// Called for each block; returns false to stop the scanning (after M02).
using BlockTaker = std::function<bool(const ScannedBlock&)>;
// Called for bytes that are no block: a block too long to keep, an open one at the end.
using ScanWarner = std::function<void(std::uint64_t line, std::string_view message)>;

// A block's text as a message shows it: at most 60 bytes (then "..."),
// every byte that is not printable ASCII shown as "?".
std::string shownBlock(std::string_view text);

class BlockScanner {
 public:
  // Scans the bytes, which may end anywhere inside a block or a line end.
  // Returns false when the taker stopped it.
  bool feed(std::string_view bytes, const BlockTaker& take, const ScanWarner& warn);
  // The end of the input: a block still open is warned about and dropped.
  void finish(const ScanWarner& warn);
  // Lines read so far: the line ends, and the last line when it has bytes.
  std::uint64_t lines() const { return lineEnds_ + (lineHasBytes_ ? 1 : 0); }

 private:
  void countLineEnd(char c);
  void keep(char c, const ScanWarner& warn);
  bool close(ScannedBlock::Kind kind, const BlockTaker& take);
  std::size_t plainRun(std::string_view bytes, std::size_t at) const;
  std::size_t wholeDataBlock(std::string_view bytes, std::size_t at) const;

  std::string text_;
  std::uint64_t lineEnds_ = 0;
  std::uint64_t blockLine_ = 0;
  bool previousWasCr_ = false;
  bool lineHasBytes_ = false;
  bool inExtended_ = false;
  bool overflowed_ = false;
};

}  // namespace plotvex::exact
