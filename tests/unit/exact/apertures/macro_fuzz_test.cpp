// Random macro bodies and parameter lists: never a crash, and every shape drawn is a sound one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "exact/apertures/aperture_macro.h"
#include "exact/shapes/transform.h"

namespace plotvex::exact {
namespace {

// Two seeded random loops feed the macro reader and the standard apertures, and both pass the
// shapes they get through expectSound. The macro test joins statements and noise into a body,
// parses it and expands it with random parameters; the other test calls standardApertureShapes
// directly. Each test owns one generator that the helpers advance by reference, so one draw added
// or removed anywhere changes all the input after it. This count is the number of rounds in each
// test.
constexpr int kRounds = 20000;

// Everything the reader could hand over: extremes, signs, non-numbers.
double randomValue(std::mt19937& random) {
  // Finite entries matter as much as infinity and NaN: 1.7e308 doubled overflows to infinity, and
  // 1e-300 squared underflows to zero.
  const double specials[] = {0,
                             -0.0,
                             1,
                             2,
                             -1,
                             0.5,
                             360,
                             1e-300,
                             1e300,
                             -1e308,
                             1.7e308,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::denorm_min()};
  std::uniform_int_distribution<int> pick(0, 3);
  // The bounds of pick are inclusive, 0 to 3, so about one value in four is a special one and the
  // rest lie between -5 and 5.
  if (pick(random) == 0) {
    return specials[std::uniform_int_distribution<std::size_t>(0, std::size(specials) - 1)(random)];
  }
  return std::uniform_real_distribution<double>(-5, 5)(random);
}

// A primitive code with about as many parameters as it takes, so the shapes are reached.
std::string randomStatement(std::mt19937& random) {
  struct Code {
    const char* text;
    int parameters;
  };
  // The number counts the values written after the code. Only "4" may have 11, because the loop
  // below recognises the outline by that number.
  static const Code codes[] = {{"1", 5}, {"2", 7}, {"20", 7}, {"21", 6}, {"22", 6}, {"4", 11},
                               {"5", 6}, {"6", 9}, {"7", 6},  {"0", 3},  {"$3=", 1}};
  // Both divisions can meet a zero: "1/0" always does, "$2/$1" does when the first parameter is 0.
  static const char* const pieces[] = {"0",  "1",  "3",   "0.5",  ".25",   "$1",
                                       "$2", "$3", "-$1", "$1x2", "$2/$1", "(1+$1)",
                                       "10", "-1", "45",  "1/0",  "0.1"};
  const Code& code =
      codes[std::uniform_int_distribution<std::size_t>(0, std::size(codes) - 1)(random)];
  std::string s = code.text;
  // The count runs from two too few to one too many, so "1" gets 3 to 6 values. For "$3=" the sum
  // can be -1, which max turns into no value at all.
  const int count =
      std::max(0, code.parameters + std::uniform_int_distribution<int>(-2, 1)(random));
  for (int i = 0; i < count; ++i) {
    // The first value after "$3=" follows directly, as in "$3=45", while a primitive code needs a
    // comma first, as in "1,45". Later values get a comma in both cases.
    if (i > 0 || s.back() != '=') s += ',';
    // The outline's corner count: 3, to match its 11 parameters.
    s += code.parameters == 11 && i == 1
             ? "3"
             : pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
  }
  return s;
}

// Any bytes the macro's syntax uses, and some it does not.
std::string randomNoise(std::mt19937& random) {
  // The alphabet holds '*' itself, so one piece of noise can end several statements.
  static const std::string alphabet = "0123456789.,$xX/+-()*= \r\n\t%AZe";
  std::string s;
  const int length = std::uniform_int_distribution<int>(0, 60)(random);
  for (int i = 0; i < length; ++i) {
    s += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
  }
  return s;
}

// Every number of a shape, for the checks that hold for all of them.
std::vector<double> numbersOf(const Shape& shape) {
  std::vector<double> n;
  // Both the end and the centre of a segment are collected, even for a straight one, so a stray -0
  // in an unused centre is found too.
  const auto path = [&n](const Path& p) {
    n.insert(n.end(), {p.start.x, p.start.y});
    for (const Segment& s : p.segments)
      n.insert(n.end(), {s.to.x, s.to.y, s.sweepDegrees, s.centre.x, s.centre.y});
  };
  if (const auto* d = std::get_if<Disc>(&shape)) n = {d->centre.x, d->centre.y, d->diameter};
  if (const auto* r = std::get_if<Ring>(&shape)) {
    n = {r->centre.x, r->centre.y, r->outerDiameter, r->innerDiameter};
  }
  if (const auto* b = std::get_if<Box>(&shape)) {
    n = {b->centre.x, b->centre.y, b->width, b->height, b->rotationDegrees};
  }
  if (const auto* o = std::get_if<Obround>(&shape)) {
    n = {o->centre.x, o->centre.y, o->width, o->height, o->rotationDegrees};
  }
  // An area has any number of contours, so its numbers are appended instead of assigned. A shape
  // type without a branch in this function returns an empty list, and the check for -0 then passes
  // without looking at anything.
  if (const auto* a = std::get_if<Area>(&shape)) {
    for (const Path& p : a->contours) path(p);
  }
  return n;
}

// An ASSERT here leaves only this function, so callers must ask HasFatalFailure() before they go
// on. A failed EXPECT does not stop them.
void expectSound(const MacroShape& m) {
  // A script shows -0 as "-0": no shape carries one.
  for (const double n : numbersOf(m.shape)) ASSERT_FALSE(n == 0 && std::signbit(n));
  ASSERT_TRUE(isFinite(m.shape));
  ASSERT_TRUE(m.polarity == Polarity::dark || m.polarity == Polarity::clear);
  if (const auto* d = std::get_if<Disc>(&m.shape)) {
    EXPECT_GE(d->diameter, 0);
  }
  if (const auto* r = std::get_if<Ring>(&m.shape)) {
    EXPECT_GE(r->innerDiameter, 0);
    // Strictly less: with equal diameters the ring would have no area.
    EXPECT_LT(r->innerDiameter, r->outerDiameter);
  }
  if (const auto* b = std::get_if<Box>(&m.shape)) {
    EXPECT_GE(b->width, 0);
    EXPECT_GE(b->height, 0);
  }
  if (const auto* a = std::get_if<Area>(&m.shape)) {
    for (const Path& p : a->contours) {
      // This has to be an ASSERT, since back() on an empty vector is undefined.
      ASSERT_FALSE(p.segments.empty());
      // Compared exactly, not within a tolerance: the last segment must end on the very same
      // doubles the path starts with.
      EXPECT_EQ(p.segments.back().to.x, p.start.x);
      EXPECT_EQ(p.segments.back().to.y, p.start.y);
      for (const Segment& s : p.segments) {
        EXPECT_LE(std::abs(s.sweepDegrees), 360);
      }
    }
  }
}

TEST(MacroFuzzTest, RandomBodiesNeverCrashAndDrawOnlySoundShapes) {
  std::mt19937 random(20261224);
  for (int round = 0; round < kRounds; ++round) {
    std::string body;
    const int statements = std::uniform_int_distribution<int>(0, 6)(random);
    for (int i = 0; i < statements; ++i) {
      // About one statement in five is noise. With no statements the body is empty, and that too
      // must parse.
      body += std::uniform_int_distribution<int>(0, 4)(random) == 0 ? randomNoise(random)
                                                                    : randomStatement(random);
      body += '*';
    }
    std::vector<double> parameters;
    // Fewer than three parameters may be passed, so a body can use $1 to $3 without having been
    // given a value.
    const int count = std::uniform_int_distribution<int>(0, 5)(random);
    for (int i = 0; i < count; ++i) parameters.push_back(randomValue(random));

    const MacroParse parse = parseMacro(body);
    // Every body must yield a definition, however broken, and the loop below dereferences it.
    ASSERT_TRUE(parse.definition) << body;
    std::vector<std::string> warnings;
    for (const MacroShape& m : expandMacro(*parse.definition, parameters, warnings)) {
      expectSound(m);
      // The body is printed once, at the first unsound shape, and the test ends there instead of
      // repeating the failure for later rounds.
      if (HasFatalFailure()) {
        ADD_FAILURE() << body;
        return;
      }
    }
    for (const std::string& w : warnings) ASSERT_FALSE(w.empty());
  }
}

TEST(MacroFuzzTest, RandomStandardAperturesNeverCrashAndDrawOnlySoundShapes) {
  std::mt19937 random(1224);
  for (int round = 0; round < kRounds; ++round) {
    // Index 5 would be the string's closing null, so the draw stops at 4. The X adds a letter
    // outside the four the aperture tests draw.
    const char shape = "CROPX"[std::uniform_int_distribution<int>(0, 4)(random)];
    std::vector<double> parameters;
    const int count = std::uniform_int_distribution<int>(0, 6)(random);
    for (int i = 0; i < count; ++i) parameters.push_back(randomValue(random));
    // A random double is hardly ever a whole number, so without this nearly every polygon would be
    // refused for its corner count. The range -1 to 14 covers counts on both sides of the smallest
    // polygon, and count > 1 ensures that element 1 exists.
    if (shape == 'P' && count > 1)
      parameters[1] = std::uniform_int_distribution<int>(-1, 14)(random);
    std::vector<MacroShape> shapes;
    std::string warning;
    const bool ok = standardApertureShapes(shape, parameters, shapes, warning);
    // A refusal must give its reason and add no shape. A warning on success is not an error, since
    // a hole that does not fit is reported that way.
    if (!ok) {
      EXPECT_FALSE(warning.empty());
      EXPECT_TRUE(shapes.empty());
    }
    for (const MacroShape& m : shapes) {
      expectSound(m);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace plotvex::exact
