// The Excellon reader: units, zero omission, formats, tools, repeats, slots,
// plating, damaged lines; and every hit of the corpus's drill files.
#include "exact/excellon/excellon_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace plotvex::exact {
namespace {

namespace fs = std::filesystem;

// What one run of the reader gave: drills and warnings in the order the sink was called, each
// warning with its line number, and the counts as they stood after finish().
struct Read {
  std::vector<Drill> drills;
  std::vector<std::pair<std::uint64_t, std::string>> warnings;
  DrillCounts counts;
};

// Feeds the text in steps of piece bytes, so piece must be above zero or the loop would never
// advance; substr cuts the last piece short at the end of the text. The sink's lambdas write into
// read by reference, so read is declared before the reader and outlives it. The counts are taken
// only after finish(), the last call to the reader.
Read readPieces(const std::string& text, std::size_t piece, Plating unsaid = Plating::plated) {
  Read read;
  DrillSink sink;
  sink.drill = [&](const Drill& drill) { read.drills.push_back(drill); };
  sink.warning = [&](std::uint64_t line, std::string_view message) {
    read.warnings.emplace_back(line, std::string(message));
  };
  ExcellonReader reader(sink, unsaid);
  for (std::size_t at = 0; at < text.size(); at += piece) reader.feed(text.substr(at, piece));
  reader.finish();
  read.counts = reader.counts();
  return read;
}

// A piece one byte longer than the text makes the loop feed exactly once; an empty text is not fed
// at all and goes straight to finish().
Read readAll(const std::string& text, Plating unsaid = Plating::plated) {
  return readPieces(text, text.size() + 1, unsaid);
}

// In millimetres. It leaves room for the rounding of inch conversions and of added steps, far
// below any digit the files can write.
constexpr double kTolerance = 1e-9;

void expectPoint(Point got, double x, double y) {
  EXPECT_NEAR(got.x, x, kTolerance);
  EXPECT_NEAR(got.y, y, kTolerance);
}

// Each case puts its header lines into the same small file with one hit. LZ keeps leading zeros,
// so digits count from the left: X012345 in 3.3 is 012.345, and X0123 is 012.3. TZ counts from the
// right: X12345 in 2.4 is 1.2345 inch, times 25.4 is 31.3563 mm, and Y5 in 4.2 is 0.05.
TEST(ExcellonReader, ReadsCoordinatesInEveryFormat) {
  struct Case {
    const char* name;
    const char* header;
    const char* hit;
    double x;
    double y;  // millimetres
  };
  const Case cases[] = {
      {"decimal inch", "INCH", "X1.25Y-0.5", 31.75, -12.7},
      {"decimal metric", "METRIC", "X12.5Y-3.25", 12.5, -3.25},
      {"inch, trailing zeros kept, 2.4", "INCH,TZ", "X12345Y500", 31.3563, 1.27},
      {"metric, leading zeros kept, 3.3", "METRIC,LZ", "X012345Y-0067", 12.345, -6.7},
      {"metric, leading kept, given 3.3", "METRIC,LZ,000.000", "X0123Y001", 12.3, 1},
      {"metric, trailing kept, given 4.2", "METRIC,TZ,0000.00", "X1234Y5", 12.34, 0.05},
      {"inch by M72, file format 2:5", "M72\n;FILE_FORMAT=2:5", "X100000Y-5", 25.4, -0.00127},
      {"metric by M71", "M71", "X1.5Y2.", 1.5, 2},
      {"decimal as KiCad says", "; FORMAT={-:-/ absolute / metric / decimal}\nMETRIC", "X3Y-2", 3,
       -2},
  };
  for (const Case& c : cases) {
    const std::string text =
        std::string("M48\n") + c.header + "\nT1C0.5\n%\nT1\n" + c.hit + "\nM30\n";
    const Read read = readAll(text);
    // An assertion rather than an expectation, because drills[0] is read below; a failure leaves
    // the whole test, so later cases do not run.
    ASSERT_EQ(read.drills.size(), 1u) << c.name;
    // The message is built only when the expectation fails, so warnings[0] is never read from an
    // empty list.
    EXPECT_TRUE(read.warnings.empty()) << c.name << ": " << read.warnings[0].second;
    expectPoint(read.drills[0].at, c.x, c.y);
  }
}

TEST(ExcellonReader, ReadsToolsWithFeedsAndSpeedsAndWithoutATable) {
  const Read read = readAll(
      "M48\nINCH,TZ\nFMAT,2\nTCST,OFF\nT01F200S65C0.0300\nT2C0.04F100\n%\nG90\nG05\nT01\nX1.0Y2.0\n"
      "T02\nX1.5Y2.0\nT3C0.1\nX0Y0\nM30\n");
  ASSERT_EQ(read.drills.size(), 3u);
  EXPECT_TRUE(read.warnings.empty());
  EXPECT_NEAR(read.drills[0].diameter, 0.762, kTolerance);
  EXPECT_EQ(read.drills[1].tool, 2);
  EXPECT_NEAR(read.drills[1].diameter, 1.016, kTolerance);
  EXPECT_NEAR(read.drills[2].diameter, 2.54, kTolerance);
  const Read noHeader = readAll("T1C0.8\nX1000Y2000\nX1500Y2000\nM30\n");
  ASSERT_EQ(noHeader.drills.size(), 2u);
  EXPECT_NEAR(noHeader.drills[0].diameter, 20.32, kTolerance);  // inch until said otherwise
}

// R03X0.5Y-1. steps on from (1, 2) three times: (1.5, 1), (2, 0), (2.5, -1). Y5. then keeps the X
// where the repeat ended, 2.5, and X3. keeps Y at 5. That makes 1 + 3 + 1 + 1 = 6 hits.
TEST(ExcellonReader, CountsRepeatCodesAndKeepsCoordinatesModal) {
  const Read read = readAll("M48\nMETRIC\nT1C1\n%\nT1\nX1.Y2.\nR03X0.5Y-1.\nY5.\nX3.\nM30\n");
  ASSERT_EQ(read.drills.size(), 6u);
  expectPoint(read.drills[1].at, 1.5, 1);
  expectPoint(read.drills[3].at, 2.5, -1);
  expectPoint(read.drills[4].at, 2.5, 5);
  expectPoint(read.drills[5].at, 3, 5);
  EXPECT_EQ(read.counts.hits, 6u);
}

// G93 moves the zero to (10, 20) without drilling, so X1.Y1. lands on (11, 21). After G91 the
// numbers are steps from the last hit: (12, 23), then (13, 23). An axis left out steps by nothing;
// it does not repeat its last step of 2.
TEST(ExcellonReader, ReadsIncrementalCoordinatesAndTheZeroSet) {
  const Read read =
      readAll("M48\nMETRIC\nT1C1\n%\nT1\nG93X10.Y20.\nX1.Y1.\nG91\nX1.Y2.\nX1.\nM30\n");
  ASSERT_EQ(read.drills.size(), 3u);
  expectPoint(read.drills[0].at, 11, 21);
  expectPoint(read.drills[1].at, 12, 23);
  expectPoint(read.drills[2].at, 13, 23);
}

// G85 joins the two points on its line into one slot. In routing, G00 only sets the start, and
// each G01 between M15 and M16 is a slot from where the last one ended: (10, 20) to (10, 25), then
// on to (12, 25). The move to (30, 30) drills nothing, and G05 returns to plain hits.
TEST(ExcellonReader, ReadsSlotsAndRoutedSlots) {
  const Read read = readAll(
      "M48\nMETRIC\nT1C0.8\n%\nT1\nX1.Y2.G85X4.Y2.\nG00X10.Y20.\nM15\nG01X10.Y25.\nX12.Y25.\n"
      "M16\nG00X30.Y30.\nG05\nX7.Y8.\nM30\n");
  ASSERT_EQ(read.drills.size(), 4u);
  EXPECT_TRUE(read.warnings.empty());
  EXPECT_EQ(read.drills[0].kind, Drill::Kind::slot);
  expectPoint(read.drills[0].at, 1, 2);
  expectPoint(read.drills[0].to, 4, 2);
  expectPoint(read.drills[1].at, 10, 20);
  expectPoint(read.drills[1].to, 10, 25);
  expectPoint(read.drills[2].to, 12, 25);
  EXPECT_EQ(read.drills[3].kind, Drill::Kind::hit);
  expectPoint(read.drills[3].at, 7, 8);
  EXPECT_EQ(read.counts.slots, 3u);
  EXPECT_EQ(read.counts.hits, 1u);
}

TEST(ExcellonReader, TakesThePlatingFromTheFilesOwnWords) {
  struct Case {
    const char* name;
    const char* text;
    Plating unsaid;
    std::vector<Plating> expected;
  };
  // The unsaid plating is set against what the file says, so a reader that ignored the words would
  // fail; in the mixed case the second tool shows it. There the attribute comment ahead of a
  // tool's definition holds for that tool.
  const Case cases[] = {
      {"nothing said",
       "M48\nMETRIC\nT1C1\n%\nT1\nX1Y1\nM30\n",
       Plating::nonPlated,
       {Plating::nonPlated}},
      {"file function",
       "M48\n; #@! TF.FileFunction,NonPlated,1,2,NPTH\nMETRIC\nT1C1\n%\nT1\nX1Y1\nM30\n",
       Plating::plated,
       {Plating::nonPlated}},
      {"type comment",
       "M48\nMETRIC\n;TYPE=PLATED\nT1C1\n%\nT1\nX1Y1\nM30\n",
       Plating::nonPlated,
       {Plating::plated}},
      {"type comment, non-plated",
       "M48\n;TYPE=NON_PLATED\nMETRIC\nT1C1\n%\nT1\nX1Y1\nM30\n",
       Plating::plated,
       {Plating::nonPlated}},
      {"per tool",
       "M48\n; #@! TF.FileFunction,MixedPlating,1,2\nMETRIC\n; #@! TA.AperFunction,Plated,PTH,"
       "ViaDrill\nT1C0.4\n; #@! TA.AperFunction,NonPlated,NPTH,ComponentDrill\nT2C3\n%\nT1\n"
       "X1Y1\nT2\nX2Y2\nM30\n",
       Plating::plated,
       {Plating::plated, Plating::nonPlated}},
  };
  for (const Case& c : cases) {
    const Read read = readAll(c.text, c.unsaid);
    ASSERT_EQ(read.drills.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(read.drills[i].plating, c.expected[i]) << c.name;
    }
  }
}

TEST(ExcellonReader, WarnsOfBadLinesWithTheirNumbersAndGoesOn) {
  const Read read = readAll(
      "M48\nMETRIC\nT1C1\nBOGUS\n%\nX5Y5\nT1\nQ17\nX1.2.3Y1\nG77\nR-2X1\nX2.Y2.\n\r\nX3.Y3.\n");
  ASSERT_EQ(read.drills.size(), 2u);
  expectPoint(read.drills[0].at, 2, 2);
  const std::vector<std::uint64_t> lines = {4, 6, 8, 9, 10, 11, 14};
  // The lengths must agree first, since the loop and back() below index into the warnings.
  ASSERT_EQ(read.warnings.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(read.warnings[i].first, lines[i]) << read.warnings[i].second;
  }
  EXPECT_NE(read.warnings.back().second.find("M30"), std::string::npos);
  // A repeat count this large is refused as a whole with one warning; only the hit before it
  // remains.
  const Read huge = readAll("M48\nMETRIC\nT1C1\n%\nT1\nX1Y1\nR999999999X1\nM30\n");
  EXPECT_EQ(huge.drills.size(), 1u);
  EXPECT_EQ(huge.warnings.size(), 1u);
}

// One hit, two repeats and one slot make four drills. Pieces of one byte cut inside every number
// and between CR and LF, so the equal line count shows that a split CR LF is still one line end.
TEST(ExcellonReader, ReadsTheSameInPiecesOfAnySize) {
  const std::string text =
      "M48\r\nMETRIC,LZ,000.000\r\nT01C0.301\r\n%\r\nT01\r\nX012345Y-006789\r\nR02X001\r\n"
      "X1Y1G85X2Y1\r\nM30\r\n";
  const Read whole = readAll(text);
  ASSERT_EQ(whole.drills.size(), 4u);
  EXPECT_TRUE(whole.warnings.empty());
  for (const std::size_t piece : {1u, 2u, 3u, 7u}) {
    const Read parts = readPieces(text, piece);
    ASSERT_EQ(parts.drills.size(), whole.drills.size()) << piece;
    EXPECT_TRUE(parts.warnings.empty()) << piece;
    EXPECT_EQ(parts.counts.lines, whole.counts.lines) << piece;
    for (std::size_t i = 0; i < whole.drills.size(); ++i) {
      expectPoint(parts.drills[i].at, whole.drills[i].at.x, whole.drills[i].at.y);
    }
  }
}

// The environment variable wins over the path compiled in as the macro of the same name. It only
// has to be set: an empty value gives an empty path, not the macro's.
fs::path corpusRoot() {
  if (const char* root = std::getenv("PLOTVEX_CORPUS")) return root;
  return PLOTVEX_CORPUS;
}

// The hits and slots of a drill file counted line by line, apart from the
// reader: a coordinate line of the body is a hit, a G85 line or a routed
// G01 line a slot, and R05 five more hits.
DrillCounts countedByLine(const std::string& text) {
  DrillCounts counted;
  std::istringstream in(text);
  std::string line;
  bool body = false;
  while (std::getline(in, line)) {
    // The file is read in binary, so CR LF lines keep their CR here; left on, "%" would not
    // compare equal and the body would never begin.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "%" || line == "M95") body = true;
    if (!body || line.empty()) continue;
    // Slots are tested first because a G85 line usually begins with X or Y as well: X1Y2G85X4Y2
    // must count as one slot, not as a hit.
    if (line.find("G85") != std::string::npos || line.starts_with("G01")) {
      ++counted.slots;
    } else if (line[0] == 'X' || line[0] == 'Y') {
      ++counted.hits;
    } else if (line[0] == 'R') {
      // stoul stops at the first character that is no digit, so R03X0.5 adds 3. It throws when no
      // digit follows the R.
      counted.hits += std::stoul(line.substr(1));
    }
  }
  return counted;
}

TEST(ExcellonFixtures, CountsEveryHitOfTheCorpusDrillFiles) {
  const fs::path modern = corpusRoot() / "modern";
  std::ifstream table(modern / "DRILLS.tsv");
  if (!table) GTEST_SKIP() << "no corpus at " << modern;
  std::string row;
  // Drops the table's heading row.
  std::getline(table, row);
  int files = 0;
  while (std::getline(table, row)) {
    std::vector<std::string> columns;
    std::istringstream fields(row);
    for (std::string field; std::getline(fields, field, '\t');) columns.push_back(field);
    constexpr std::size_t kKindColumn = 4;
    // Rows too short to have the kind column are passed over before it is read, as are files of
    // other kinds.
    if (columns.size() <= kKindColumn || columns[kKindColumn] != "excellon") continue;
    std::ifstream in(modern / columns[0], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(text.empty()) << columns[0];
    const Read read = readAll(text);
    const DrillCounts counted = countedByLine(text);
    EXPECT_EQ(read.counts.hits, counted.hits) << columns[0];
    EXPECT_EQ(read.counts.slots, counted.slots) << columns[0];
    EXPECT_TRUE(read.warnings.empty())
        << columns[0] << " line " << read.warnings[0].first << ": " << read.warnings[0].second;
    for (const Drill& drill : read.drills) EXPECT_GT(drill.diameter, 0) << columns[0];
    ++files;
  }
  // Without this, a table that names no Excellon file would let the test pass with nothing read.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace plotvex::exact

namespace plotvex::exact {
namespace {

// Damaged input of every kind ends in warnings, never in a crash or a hang:
// random lines built from Excellon's own letters and numbers.
TEST(ExcellonReader, SurvivesRandomInput) {
  const std::string alphabet = "MTXYGRCFSLZINHE0123456789.-+,;%\r\n ";
  // A fixed seed gives the same texts on every run, so a failure can be repeated. The unsigned
  // product wraps by definition, and the shift drops the lowest bits, which repeat soonest in this
  // kind of generator.
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  constexpr int kFiles = 300;
  constexpr std::size_t kLength = 2000;
  for (int file = 0; file < kFiles; ++file) {
    // Every other file starts with a sound header and a chosen tool, so its random lines can reach
    // the drilling code; the rest begin with noise.
    std::string text = file % 2 == 0 ? "M48\nMETRIC,LZ\nT1C1\n%\nT1\n" : "";
    for (std::size_t i = 0; i < kLength; ++i) text += alphabet[next() % alphabet.size()];
    // Pieces run from 1 to 64 bytes; the added 1 keeps the step from being zero, which would never
    // end the loop.
    const Read read = readPieces(text, 1 + next() % 64);
    // Whatever the input, each hit or slot counted, repeats included, must match one drill handed
    // to the sink.
    EXPECT_EQ(read.counts.hits + read.counts.slots, read.drills.size());
  }
}

}  // namespace
}  // namespace plotvex::exact
