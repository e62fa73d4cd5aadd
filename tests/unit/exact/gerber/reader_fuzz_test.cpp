// The reader on broken input: every truncation, random changes and random bytes end in order.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "exact/gerber/gerber_reader.h"
#include "exact/shapes/transform.h"

namespace plotvex::exact {
namespace {

// A file that uses most of what the reader knows.
const std::string sample =
    "G04 sample*\n%FSLAX24Y35*%\n%MOMM*%\n%TF.FileFunction,Copper,L1,Top*%\n"
    "%AMTHERM*7,0,0,$1,$2,$3,45*%\n%AMBOX*$4=$1x2*21,1,$4,$2,0,0,$3*1,0,0.1,0,0*%\n"
    "%ADD10C,0.5*%\n%ADD11R,1X0.5X0.2*%\n%ADD12O,1X0.5*%\n%ADD13P,1X6X15*%\n"
    "%ADD14THERM,1X0.8X0.1*%\n%ADD15BOX,1X0.5X30*%\n"
    "%LPD*%\nD10*\nX0Y0D02*\nG01X10000Y0D01*\nY10000*\nG75*\nG03X0Y0I-5000J-5000D01*\n"
    "G74*\nG02X5000Y50000I5000J0D01*\nG01*\nD11*\nX20000Y20000D03*\nD14*\nX30000D03*\n"
    "%LPC*%\nG36*\nX0Y0D02*\nX5000D01*\nY5000D01*\nX0Y0D01*\nX6000Y6000D02*\nX7000D01*\n"
    "Y7000D01*\nX6000Y6000D01*\nG37*\n%LPD*%\n%LMXY*%\n%LR45*%\n%LS2*%\nD15*\nX1000D03*\n"
    "%SRX2Y3I1.5J2*%\nD12*\nX0Y0D03*\n%SR*%\n%ABD20*%\nD13*\nX0Y0D03*\n%ABD21*%\nD10*\n"
    "X0Y0D02*\nX100D01*\n%AB*%\nD21*\nX500D03*\n%AB*%\nD20*\nX1000Y1000D03*\n"
    "%IPPOS*%\n%TO.N,GND*%\n%TD*%\nM02*\n";

// Reads the bytes in pieces and checks that the counts agree with what
// arrived and that every object is placed somewhere real.
void readInOrder(std::string_view bytes, std::size_t piece) {
  // Counted here independently of the reader, to be held against its own counts at the end.
  std::uint64_t objects = 0;
  std::uint64_t warnings = 0;
  Sink sink;
  sink.object = [&objects](const Object& object) {
    ++objects;
    // However broken the input, a shape with an infinite or undefined number must not reach the
    // sink.
    EXPECT_TRUE(isFinite(object.shape)) << "line " << object.line;
  };
  sink.warning = [&warnings](std::uint64_t, std::string_view message) {
    ++warnings;
    EXPECT_FALSE(message.empty());
  };
  GerberReader reader(sink);
  // Stops once the reader has seen the end of the file, as it takes nothing after that.
  for (std::size_t at = 0; at < bytes.size() && !reader.ended(); at += piece) {
    reader.feed(bytes.substr(at, piece));
  }
  // Must come before the counts are compared: finishing can still send an open stroke and the
  // warning about a missing M02.
  reader.finish();
  EXPECT_EQ(reader.counts().objects, objects);
  EXPECT_EQ(reader.counts().warnings, warnings);
}

// The basis of the tests below: were the sample itself faulty, truncating or changing it would
// exercise less of the reader. The lower bound on objects catches a reader that skips content
// without a warning.
TEST(ReaderFuzz, TheSampleIsValid) {
  std::uint64_t warnings = 0;
  std::uint64_t objects = 0;
  Sink sink;
  sink.object = [&objects](const Object&) { ++objects; };
  sink.warning = [&warnings](std::uint64_t line, std::string_view message) {
    ++warnings;
    ADD_FAILURE() << line << ": " << message;
  };
  GerberReader reader(sink);
  reader.feed(sample);
  reader.finish();
  EXPECT_TRUE(reader.ended());
  EXPECT_GT(objects, 15u);
  EXPECT_EQ(warnings, 0u);
}

// Runs from the empty text to the whole sample, so a cut falls inside every command once. The
// piece size goes round from 1 to 13 with the length.
TEST(ReaderFuzz, EveryTruncationEndsInOrder) {
  for (std::size_t length = 0; length <= sample.size(); ++length) {
    SCOPED_TRACE(length);
    readInOrder(std::string_view(sample).substr(0, length), 1 + length % 13);
  }
}

TEST(ReaderFuzz, RandomChangesEndInOrder) {
  // A fixed seed gives the same changes in every run, so a failing round can be repeated.
  std::mt19937 random(20261224);
  // Three of four new characters come from this set, which means something to a Gerber reader; the
  // others are arbitrary bytes.
  const std::string alphabet = "%*XYIJDGM0123456789-+.,$ \r\nABCLPRSO";
  for (int round = 0; round < 20000; ++round) {
    std::string bytes = sample;
    const int changes = 1 + static_cast<int>(random() % 8);
    for (int k = 0; k < changes; ++k) {
      // The text cannot become empty here: eight changes erase at most 40 bytes, far fewer than
      // the sample has.
      const std::size_t at = random() % bytes.size();
      const char c = random() % 4 == 0 ? static_cast<char>(random() % 256)
                                       : alphabet[random() % alphabet.size()];
      switch (random() % 3) {
        case 0:
          bytes[at] = c;
          break;
        case 1:
          bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), c);
          break;
        default:
          bytes.erase(at, 1 + random() % 5);
          break;
      }
    }
    // Prints the changed text when a check fails.
    SCOPED_TRACE(bytes);
    readInOrder(bytes, 1 + random() % 200);
  }
}

TEST(ReaderFuzz, RandomBytesEndInOrder) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    // The length may be 0; then nothing is fed and only finish runs.
    std::string bytes(random() % 5000, '\0');
    for (char& c : bytes) c = static_cast<char>(random() % 256);
    readInOrder(bytes, 1 + random() % 1000);
  }
}

// The sample ends with M02, so feeding it again, finishing twice and feeding after that must all
// leave the count alone.
TEST(ReaderFuzz, FeedingAfterTheEndOrTwiceFinishedDoesNothing) {
  std::uint64_t objects = 0;
  Sink sink;
  sink.object = [&objects](const Object&) { ++objects; };
  GerberReader reader(sink);
  reader.feed(sample);
  // Taken before finish, which therefore must find nothing left to send after an M02.
  const std::uint64_t atEnd = objects;
  reader.feed(sample);
  reader.finish();
  reader.finish();
  reader.feed(sample);
  EXPECT_EQ(objects, atEnd);
  EXPECT_EQ(reader.counts().objects, atEnd);
}

}  // namespace
}  // namespace plotvex::exact
