// The reader's coordinates: formats whose X and Y differ, units, notation, modal and short fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_collector.h"

namespace plotvex::exact::reader_test {
namespace {

// Checks where flashes land, in millimetres, for the ways a file can write its coordinates, and
// then what the reader assumes, tells or warns of when the format, the unit or a number is missing
// or broken. The table test gives complete files with their own headers, since the header is what
// varies, and reads them in several piece sizes. The later tests check single rules through the
// collected units, warnings and objects.
struct PlaceCase {
  const char* name;
  std::string gerber;
  std::vector<Point> flashes;  // millimetres
};

// With leading zeros omitted digits count from the right: X12345 in 2.4 is 1.2345. With trailing
// zeros omitted they count from the left: X1 in 2.4 is 10, Y1 in 3.5 is 100 and X-025 is -2.5.
// Incremental values add up, moves included: a move to (1 2) and then X1000Y1000 flashes at (2 3).
TEST(ReaderFormat, PlacesFlashesInEveryFormatAndUnit) {
  const std::string disc = "%ADD10C,0.1*%\nD10*\n";
  const std::vector<PlaceCase> cases{
      {"X and Y digits differ, inch, leading zeros omitted",
       "%FSLAX24Y35*%\n%MOIN*%\n" + disc + "X12345Y12345D03*\nM02*\n",
       {{1.2345 * 25.4, 0.12345 * 25.4}}},
      {"trailing zeros omitted, fewer digits than the format",
       "%FSTAX24Y35*%\n%MOMM*%\n" + disc + "X1Y1D03*\nX-025Y0001D03*\nM02*\n",
       {{10, 100}, {-2.5, 0.1}}},
      {"leading zeros omitted, fewer digits than the format",
       "%FSLAX33Y42*%\n%MOMM*%\n" + disc + "X5Y5D03*\nX-1500Y+0D03*\nM02*\n",
       {{0.005, 0.05}, {-1.5, 0}}},
      {"incremental notation adds to the current point",
       "%FSLIX33Y33*%\n%MOMM*%\n" + disc + "X1000Y2000D02*\nX1000Y1000D03*\nY-500D03*\nM02*\n",
       {{2, 3}, {2, 2.5}}},
      {"G91 and G90 switch the notation",
       "%FSLAX33Y33*%\n%MOMM*%\n" + disc +
           "X1000Y1000D03*\nG91*\nX1000D03*\nG90*\nX500D03*\nM02*\n",
       {{1, 1}, {2, 1}, {0.5, 1}}},
      {"G70 and G71 instead of %MO",
       "%FSLAX24Y24*%\nG71*\n" + disc + "X10000Y20000D03*\nG70*\nX10000D03*\nM02*\n",
       {{1, 2}, {25.4, 2}}},
      {"a coordinate left out keeps its value; the D-code is modal",
       "%FSLAX33Y33*%\n%MOMM*%\n" + disc + "X1000Y2000D03*\nY3000*\nX4000*\nM02*\n",
       {{1, 2}, {1, 3}, {4, 3}}},
      {"a decimal point some writers put in",
       "%FSLAX33Y33*%\n%MOMM*%\n" + disc + "X1.5Y-2.25D03*\nM02*\n",
       {{1.5, -2.25}}},
      {"lower-case letters",
       "%fslax33y33*%\n%momm*%\n%add10c,0.1*%\nd10*\nx1000y2000d03*\nm02*\n",
       {{1, 2}}},
      {"blanks inside blocks and CR line ends",
       "%FSLAX33Y33*%\r%MOMM*%\r%ADD10C,0.1*%\r\rG54 D10*\r X 1000 Y 2000 D03 *\rM02*\r",
       {{1, 2}}},
      {"blanks and tabs inside numbers and after code letters",
       "%FSLAX33Y33*%\n%MOMM*%\n%ADD10C,0.1*%\nG 54D\t10*\nX10 00Y2 0\t00D 03*\nX 3000 "
       "D03*\nM02*\n",
       {{1, 2}, {3, 2}}},
      {"runs of one to nine digits, at a block's end and in short blocks",
       "%FSLAX66Y66*%\n%MOMM*%\n" + disc +
           "X12345678Y123456789D03*\nX1Y12345678D03*\nX2D03*\nX3Y4*\nY98765432*\nM02*\n",
       {{12.345678, 123.456789},
        {0.000001, 12.345678},
        {0.000002, 12.345678},
        {0.000003, 0.000004},
        {0.000003, 98.765432}}},
      {"old format fields and a sequence number",
       "%FSLAN2X33Y33D2M2*%\n%MOMM*%\n" + disc + "N10X1000Y2000D03*\nM02*\n",
       {{1, 2}}},
  };
  for (const PlaceCase& c : cases) {
    // 0 feeds the whole text at once; pieces of 1 and 7 bytes cut through numbers and commands,
    // and the reader must carry the unfinished part over to the next piece.
    for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
      const Collected read = readGerber(c.gerber, piece);
      EXPECT_TRUE(read.warnings.empty()) << read.warningText();
      // The loop below indexes both lists, so a different count has to stop the test here.
      ASSERT_EQ(read.objects.size(), c.flashes.size());
      for (std::size_t i = 0; i < c.flashes.size(); ++i) {
        expectPoint(centreOf(read.objects[i]), c.flashes[i]);
        EXPECT_EQ(read.objects[i].target, Target::padLayer);
      }
    }
  }
}

// Sizes reach the sink in millimetres as positions do: 0.1 inch is 2.54.
TEST(ReaderFormat, ApertureSizesFollowTheUnitOfTheirDefinition) {
  const Collected read = readValid("%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.1*%\nD10*\nX0Y0D03*\nM02*\n");
  ASSERT_EQ(read.objects.size(), 1u);
  EXPECT_NEAR(shapeOf<Disc>(read.objects[0]).diameter, 2.54, 1e-12);
}

// The sink hears only the first unit. A later %MOIN or G70 changes how numbers are read but is not
// told again.
TEST(ReaderFormat, TellsTheFirstUnitOnce) {
  EXPECT_EQ(readValid(metric("%MOIN*%")).units, std::vector<Unit>{Unit::millimetre});
  EXPECT_EQ(readValid("%FSLAX24Y24*%\nG71*\nG70*\nM02*\n").units,
            std::vector<Unit>{Unit::millimetre});
  // No unit before the first object: the file is read in inches.
  const Collected none = readValid("%FSLAX24Y24*%\n%ADD10C,0.1*%\nD10*\nX10000D03*\nM02*\n");
  // The assumed unit is told like a declared one, and X10000 in 2.4 digits is one inch, 25.4 mm.
  EXPECT_EQ(none.units, std::vector<Unit>{Unit::inch});
  ASSERT_EQ(none.objects.size(), 1u);
  expectPoint(centreOf(none.objects[0]), {25.4, 0});
  // A file without any object still tells its unit by the end.
  EXPECT_EQ(readValid("%FSLAX24Y24*%\nM02*\n").units, std::vector<Unit>{Unit::inch});
}

TEST(ReaderFormat, WarnsOnceAboutCoordinatesBeforeAnyFormat) {
  const Collected read = readGerber("%MOMM*%\n%ADD10C,0.1*%\nD10*\nX10000D03*\nX20000D03*\nM02*\n");
  ASSERT_EQ(read.warnings.size(), 1u);
  EXPECT_EQ(read.warnings[0].line, 4u);
  EXPECT_EQ(read.warnings[0].message,
            "coordinates before any %FS read as 2.4 digits, leading zeros omitted");
  ASSERT_EQ(read.objects.size(), 2u);
  expectPoint(centreOf(read.objects[1]), {2, 0});
}

// The number has 400 digits. Its whole block is dropped, flash included, and the blocks before and
// after it still count.
TEST(ReaderFormat, SkipsABlockWithABrokenCoordinate) {
  const Collected read = readGerber(
      metric("%ADD10C,0.1*%\nD10*\nX1000D03*\nX" + std::string(400, '7') + "D03*\nX2000D03*"));
  ASSERT_EQ(read.warnings.size(), 1u);
  EXPECT_EQ(read.warnings[0].line, 6u);
  // Only the start of the message is compared, up to the first digits of the quoted block.
  EXPECT_EQ(read.warnings[0].message.substr(0, 29), "bad coordinate in block \"X777");
  ASSERT_EQ(read.objects.size(), 2u);
  expectPoint(centreOf(read.objects[1]), {2, 0});
}

}  // namespace
}  // namespace plotvex::exact::reader_test
