// Splitting Gerber bytes into blocks: line ends, pieces, comments, blanks and broken blocks.
#include "exact/gerber/block_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace plotvex::exact {
namespace {

// One block as the taker was given it, with its text copied into a string of its own and the line
// on which the block began.
struct Seen {
  char kind;  // 'd' data, 'e' extended
  std::string text;
  std::uint64_t line;
  bool operator==(const Seen&) const = default;
};

// Lets a failed comparison print blocks readably; it stands in the namespace of Seen so that
// GoogleTest finds it by argument lookup.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << s.kind << " \"" << s.text << "\" line " << s.line;
}

struct Scan {
  std::vector<Seen> blocks;
  std::vector<std::string> warnings;
  std::uint64_t lines = 0;
};

// Runs a scanner over the bytes in steps of piece, which must be above zero. The taker always
// answers true, so feed() is never told to stop and its result can be ignored. Warnings become
// "line: message", and lines() is read after finish().
Scan scan(std::string_view bytes, std::size_t piece) {
  Scan result;
  BlockScanner scanner;
  const BlockTaker take = [&result](const ScannedBlock& block) {
    result.blocks.push_back(
        {block.kind == ScannedBlock::Kind::data ? 'd' : 'e', std::string(block.text), block.line});
    return true;
  };
  const ScanWarner warn = [&result](std::uint64_t line, std::string_view message) {
    result.warnings.push_back(std::to_string(line) + ": " + std::string(message));
  };
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    scanner.feed(bytes.substr(at, piece), take, warn);
  }
  scanner.finish(warn);
  result.lines = scanner.lines();
  return result;
}

// There is no field for warnings, since the loop below expects none from any of these inputs.
struct ScanCase {
  const char* name;
  std::string bytes;
  std::vector<Seen> blocks;
  std::uint64_t lines;
};

// A last line without an end counts, but a final line end opens no new line: "D10*\rX1D03*\rM02*"
// and the LF case both have 3. A block over two lines carries the number of its first. The control
// byte case gives its length, 7, because a zero byte inside would otherwise end the string; the
// seventh byte is the literal's own closing zero.
TEST(ReaderBlockScanner, SplitsBlocksAndCountsLinesInPiecesOfEverySize) {
  const std::vector<ScanCase> cases{
      {"LF",
       "%FSLAX24Y24*%\nX1Y2D01*\nM02*\n",
       {{'e', "FSLAX24Y24*", 1}, {'d', "X1Y2D01", 2}, {'d', "M02", 3}},
       3},
      {"CR LF is one line end",
       "%MOMM*%\r\nD10*\r\n\r\nX1D03*\r\n",
       {{'e', "MOMM*", 1}, {'d', "D10", 2}, {'d', "X1D03", 4}},
       4},
      {"a lone CR ends a line",
       "D10*\rX1D03*\rM02*",
       {{'d', "D10", 1}, {'d', "X1D03", 2}, {'d', "M02", 3}},
       3},
      {"LF CR is two line ends", "D10*\n\rX1D03*", {{'d', "D10", 1}, {'d', "X1D03", 3}}, 3},
      {"blocks on one line and a block over two lines",
       "G01*X1\nY2D01*",
       {{'d', "G01", 1}, {'d', "X1Y2D01", 1}},
       2},
      {"an extended command over lines keeps its stars, loses its line ends",
       "%AMBOX*\r\n21,1,$1,$2,0,0,0*\r\n%\nD10*",
       {{'e', "AMBOX*21,1,$1,$2,0,0,0*", 1}, {'d', "D10", 4}},
       4},
      {"leading blanks are not part of a data block, inner ones are",
       "  \tG04 a  b *\n",
       {{'d', "G04 a  b", 1}},
       1},
      {"a comment may hold a percent sign",
       "G04 #@! %TF.Part,Single*\n%MOMM*%\n",
       {{'d', "G04 #@! %TF.Part,Single", 1}, {'e', "MOMM*", 2}},
       2},
      {"empty blocks say nothing", "**%%\n*D10*", {{'d', "D10", 2}}, 2},
      {"control bytes are dropped",
       std::string("D1\x00"
                   "0*\x1A",
                   7),
       {{'d', "D10", 1}},
       1},
  };
  for (const ScanCase& c : cases) {
    // Pieces of 1 to 3 bytes cut inside blocks and between CR and LF; 1000 is longer than any case
    // here, so that one is fed whole.
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{1000}}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
      const Scan result = scan(c.bytes, piece);
      EXPECT_EQ(result.blocks, c.blocks);
      EXPECT_EQ(result.lines, c.lines);
      EXPECT_TRUE(result.warnings.empty());
    }
  }
}

TEST(ReaderBlockScanner, WarnsAboutBlocksLeftOpen) {
  EXPECT_EQ(
      scan("D10*\nX100Y2", 4).warnings,
      std::vector<std::string>{"2: block \"X100Y2\" without \"*\" at the end of the file skipped"});
  EXPECT_EQ(scan("D10*\n%FSLAX2", 4).warnings,
            std::vector<std::string>{
                "2: extended command \"%FSLAX2\" without its closing \"%\" at the end of the file "
                "skipped"});
  // The percent sign breaks off X1Y1 and still opens the extended command, so only the unfinished
  // block is lost.
  const Scan broken = scan("X1Y1%MOMM*%", 5);
  EXPECT_EQ(broken.warnings, std::vector<std::string>{"1: block \"X1Y1\" without \"*\" skipped"});
  EXPECT_EQ(broken.blocks, (std::vector<Seen>{{'e', "MOMM*", 1}}));
}

// The 102400 X bytes fill exactly 25 pieces of 4096, and the star that ends them comes in the
// 26th. The block must give one warning in all, not one per piece, and D10 after that star must
// still come through.
TEST(ReaderBlockScanner, DropsABlockTooLongToKeepAndGoesOn) {
  const std::string bytes = std::string(100 * 1024, 'X') + "*D10*";
  const Scan result = scan(bytes, 4096);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.blocks, (std::vector<Seen>{{'d', "D10", 1}}));
}

// The taker counts to 1 and answers false on its first call, so feed() returns false and X1D01,
// though in the same piece, is not offered.
TEST(ReaderBlockScanner, StopsWhenTheTakerSaysSo) {
  BlockScanner scanner;
  int taken = 0;
  const bool goesOn = scanner.feed(
      "M02*X1D01*", [&taken](const ScannedBlock&) { return ++taken < 1; },
      [](std::uint64_t, std::string_view) {});
  EXPECT_FALSE(goesOn);
  EXPECT_EQ(taken, 1);
}

// A block read whole from its piece is looked at eight bytes at a time; fed
// a byte at a time the same bytes go the long way. Every byte that ends or
// breaks a block, at every place in the words of eight, with bytes above
// 0x7F about it, must split the same both ways.
TEST(ReaderBlockScanner, ABlockReadWholeSplitsAsOneReadByteByByte) {
  // The zero byte needs the count and character form; built from a literal alone the string would
  // be empty.
  const std::string stops[] = {std::string(1, '\0'),
                               "\x1A",
                               "\x7F",
                               "%",
                               "*",
                               "\r",
                               "\n",
                               "\t",
                               " ",
                               "\x80",
                               "\xFF",
                               "\xAA"};
  for (const std::string& stop : stops) {
    // Twenty places pass every position in a word of eight at least twice, wherever the words
    // begin. The block has 21 bytes, so the stop byte always falls inside it, at times between the
    // two bytes above 0x7F.
    for (std::size_t place = 0; place < 20; ++place) {
      std::string block = "X1234567\xC3\xA9Y7654321D01";
      block.insert(std::min(place, block.size()), stop);
      // Sound blocks stand before and after the altered one, so a difference in how the two ways
      // recover shows too, as does one in line counting, with CR LF, LF and a lone CR all present.
      const std::string bytes = "D10*\r\n" + block + "*\r\nX1Y2D01*\nG04 a%b*\rM02*\r\n";
      // The cast keeps bytes above 0x7F from printing as negative numbers where char is signed:
      // 0x80 shows as 128.
      SCOPED_TRACE("byte " + std::to_string(static_cast<unsigned char>(stop[0])) + " at " +
                   std::to_string(place));
      // No expected blocks are written out: the two readings are held only against each other,
      // warnings and line counts included.
      const Scan whole = scan(bytes, bytes.size());
      const Scan bytewise = scan(bytes, 1);
      EXPECT_EQ(whole.blocks, bytewise.blocks);
      EXPECT_EQ(whole.warnings, bytewise.warnings);
      EXPECT_EQ(whole.lines, bytewise.lines);
    }
  }
}

// A control byte is shown as a question mark. Of 70 characters the first 60 are kept and three
// dots added, so the shown text is 63 long.
TEST(ReaderBlockScanner, ShowsBlocksShortAndPrintable) {
  EXPECT_EQ(shownBlock("X1\x01Y2"), "X1?Y2");
  EXPECT_EQ(shownBlock(std::string(70, 'A')), std::string(60, 'A') + "...");
}

}  // namespace
}  // namespace plotvex::exact
