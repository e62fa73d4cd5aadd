// The reader's object attributes: the net %TO.N names for the objects after it, until %TD.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "exact/gerber/object_attributes.h"
#include "reader_collector.h"

namespace plotvex::exact::reader_test {
namespace {

// Runs short Gerber bodies through the reader and checks which net id each collected object
// carries and which id and name pairs the sink was told. The bodies follow these aperture
// definitions, which leave D10 selected, and metric puts a header before them and an M02 after.
// They go through readValid, so an unexpected warning fails a case too. The last test calls
// unescapedField directly and needs no reader.
const std::string apertures = "%ADD10C,0.5*%\n%ADD11R,2X1*%\nD10*\n";

// The net of every object read, in order.
std::vector<NetId> netsOf(const Collected& read) {
  std::vector<NetId> nets;
  for (const Object& object : read.objects) nets.push_back(object.net);
  return nets;
}

// objectNets has one entry per object in the order sent, kNoNet included, while named lists a net
// once, when it first gets its id.
struct NetCase {
  const char* name;
  std::string body;
  std::vector<NetId> objectNets;
  std::vector<std::pair<NetId, std::string>> named;
};

// Ids count from 1 in the order of first naming, and naming a known net again tells the sink
// nothing: A, B, A gives the objects 1, 2, 1 but only two named pairs.
TEST(ReaderAttributes, EachObjectCarriesTheNetNamedBeforeIt) {
  const std::vector<NetCase> cases{
      {"no attribute: no net", "X0Y0D03*", {kNoNet}, {}},
      {"a draw, a flash and a region of one net",
       "%TO.N,GND*%\nX0Y0D02*\nX1000D01*\nX2000D03*\nG36*\nX0Y0D02*\nX1000D01*\nY1000D01*\n"
       "X0Y0D01*\nG37*",
       {1, 1, 1},
       {{1, "GND"}}},
      {"%TD*% ends the net", "%TO.N,GND*%\nX0Y0D03*\n%TD*%\nX1000D03*", {1, kNoNet}, {{1, "GND"}}},
      {"%TD.N*% ends the net",
       "%TO.N,GND*%\nX0Y0D03*\n%TD.N*%\nX1000D03*",
       {1, kNoNet},
       {{1, "GND"}}},
      {"%TD of another attribute keeps it",
       "%TO.N,GND*%\n%TO.P,U1,1*%\n%TD.P*%\n%TDN*%\n%TD.AperFunction*%\nX0Y0D03*",
       {1},
       {{1, "GND"}}},
      {"a new net takes over without %TD",
       "%TO.N,A*%\nX0Y0D03*\n%TO.N,B*%\nX1000D03*",
       {1, 2},
       {{1, "A"}, {2, "B"}}},
      {"a net named again keeps its id",
       "%TO.N,A*%\nX0Y0D03*\n%TO.N,B*%\nX1000D03*\n%TO.N,A*%\nX2000D03*",
       {1, 2, 1},
       {{1, "A"}, {2, "B"}}},
      {"N/C and the empty name are no net",
       "%TO.N,N/C*%\nX0Y0D03*\n%TO.N,*%\nX1000D03*\n%TO.N*%\nX2000D03*",
       {kNoNet, kNoNet, kNoNet},
       {}},
      {"the first of several nets is the net", "%TO.N,VCC,GND*%\nX0Y0D03*", {1}, {{1, "VCC"}}},
      {"blanks, case and an apostrophe are the name's own",
       "%TO.N,Net (A)*%\nX0Y0D03*\n%TO.N,gnd*%\nX0Y0D03*\n%TO.N,GND*%\nX0Y0D03*\n"
       "%TO.N,O'Neil*%\nX0Y0D03*",
       {1, 2, 3, 4},
       {{1, "Net (A)"}, {2, "gnd"}, {3, "GND"}, {4, "O'Neil"}}},
      {"escaped characters are read",
       "%TO.N,REF\\u002A\\u002a,\\u00B5A*%\nX0Y0D03*",
       {1},
       {{1, "REF**"}}},
      {"the comment form",
       "G04 #@! TO.N,SDA*\nX0Y0D03*\nG04 #@! TD*\nX1000D03*",
       {1, kNoNet},
       {{1, "SDA"}}},
      {"a flash of a block takes the net of the flash",
       "%ABD20*%\nD10*\nX0Y0D03*\nX1000D03*\n%AB*%\nD20*\n%TO.N,CLK*%\nX5000Y0D03*",
       {1, 1},
       {{1, "CLK"}}},
      {"copies of a step and repeat keep the net of their object",
       "%SRX2Y1I5J0*%\n%TO.N,A*%\nX0Y0D03*\n%TD*%\nX1000D03*\n%SR*%",
       {1, kNoNet, 1, kNoNet},
       {{1, "A"}}},
      {"a region takes the net it began with",
       "%TO.N,A*%\nG36*\nX0Y0D02*\nX1000D01*\nY1000D01*\nX0Y0D01*\nG37*\n%TD*%",
       {1},
       {{1, "A"}}},
  };
  for (const NetCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new reader for each case, so the ids start again at 1.
    const Collected read = readValid(metric(apertures + c.body));
    // Whole vectors are compared, so a lost or extra object fails as well. For the step and repeat
    // the order 1, none, 1, none shows that one copy is sent completely before the next.
    EXPECT_EQ(netsOf(read), c.objectNets);
    EXPECT_EQ(read.nets, c.named);
  }
}

// The draws to x 1 and x 2 lie on either side of a repeated %TO.N,A and stay in one stroke; B and
// then %TD each begin another.
TEST(ReaderAttributes, ANewNetEndsARunOfDrawsAndTheSameNetKeepsIt) {
  const Collected read = readValid(
      metric(apertures + "%TO.N,A*%\nX0Y0D02*\nX1000D01*\n%TO.N,A*%\nX2000D01*\n%TO.N,B*%\n"
                         "X3000D01*\n%TD*%\nX4000D01*"));
  ASSERT_EQ(netsOf(read), (std::vector<NetId>{1, 2, kNoNet}));
  EXPECT_EQ(shapeOf<Stroke>(read.objects[0]).path.segments.size(), 2u);
  // The new run starts where the last one ended.
  expectPoint(shapeOf<Stroke>(read.objects[1]).path.start, {2, 0});
}

// A lower-case u takes four hex digits and a capital U eight, and the result is UTF-8. Too few
// digits, other letters or a value past the last code point, 10FFFF, leave the text as it was
// written.
TEST(ReaderAttributes, ReadsEscapesOfFourAndEightDigitsAndLeavesOtherBackslashes) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"GND", "GND"},
      {"A\\u002CB", "A,B"},
      {"\\u00b5", "\xC2\xB5"},
      {"\\u20AC", "\xE2\x82\xAC"},
      {"\\U0001F600", "\xF0\x9F\x98\x80"},
      {"a\\b", "a\\b"},
      {"end\\u12", "end\\u12"},
      {"\\uXYZW", "\\uXYZW"},
      {"\\U00110000", "\\U00110000"},
  };
  for (const auto& [field, name] : cases) EXPECT_EQ(unescapedField(field), name) << field;
}

}  // namespace
}  // namespace plotvex::exact::reader_test
