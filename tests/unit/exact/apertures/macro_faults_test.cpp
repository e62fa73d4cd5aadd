// Macro statements that cannot be drawn as written: the warning, and what is drawn instead.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "exact/apertures/aperture_macro.h"
#include "macro_expansion.h"

namespace plotvex::exact {
namespace {

// Expands macro bodies that are faulty or come to nothing, and checks the exact warning text
// together with the number of shapes that remain. A statement can end in three ways: drawn in a
// changed form with a warning, left out with a warning, or left out without a word when its size
// is zero. Each body goes through expand, which parses it and then expands the definition, keeping
// the warnings of the two steps apart.
TEST(MacroFaultsTest, MoireOfMoreRingsThanCanBeDrawnStopsAtTheLimit) {
  // 5000 rings of 0.0001 would fit in a diameter of 1.
  const Expansion many = expand("6,0,0,1,0.0001,0,1000000,0,0,0*");
  // The cross hair has zero thickness and length here, so it adds no boxes and the count is of
  // rings alone.
  EXPECT_EQ(many.shapes.size(), 1000u);
  ASSERT_EQ(many.warnings.size(), 1u);
  EXPECT_EQ(many.warnings[0],
            "macro statement \"6,0,0,1,0.0001,0,1000000,0,0,0\": moire of 1000000 rings; drawn "
            "with 1000");
  // Asking for a million rings where three fit is no fault.
  const Expansion few = expand("6,0,0,1,0.1,0.1,1000000,0,0,0*");
  // Each ring and its gap take 0.4 off the diameter: 1, 0.6, 0.2, and the next would be negative.
  // The limit is held against the rings that fit, not the number asked for.
  EXPECT_EQ(few.shapes.size(), 3u);
  EXPECT_TRUE(few.warnings.empty());
}

// The first sector of "7,0,0,1,0.6,0.2,0": outer radius 0.5, inner 0.3, half gap 0.1.

TEST(MacroFaultsTest, ShapesOfNoAreaAreLeftOutQuietly) {
  // Zero sizes are quiet, while negative ones are warned of in the next test. The first line "20"
  // has a width but both ends at (1,1), so its length is zero. The last three bodies hold only
  // empty statements.
  for (const std::string body :
       {"1,1,0,0,0*", "20,1,0.2,1,1,1,1,0*", "20,1,0,0,0,1,0,0*", "21,1,0,1,0,0,0*",
        "22,1,1,0,0,0,0*", "5,1,6,0,0,0,0*", "6,0,0,0,0,0,0,0,0,0*", "", "*", "**"}) {
    SCOPED_TRACE(body);
    const Expansion e = expand(body);
    EXPECT_TRUE(e.shapes.empty());
    EXPECT_TRUE(e.parseWarnings.empty());
    EXPECT_TRUE(e.warnings.empty());
  }
}

TEST(MacroFaultsTest, BadStatementsAreSkippedWithTheirReason) {
  // The parameters become $1, $2 and so on for the body. A bad statement does not stop the ones
  // after it, so the shape count can be 1 beside a warning.
  struct Case {
    std::string body;
    std::vector<double> parameters;
    // The statement is quoted without its blanks, so "$2 2" reads "$22", and a very long one is
    // cut short with dots. Parameters are counted after the primitive code: in "1,1,,0,0" the
    // empty one is number 2.
    std::string warning;
    std::size_t shapes;  // what is still drawn
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // An outline of 3 vertices takes 10 parameters: exposure, count and 4 points of two numbers, as
  // the start is repeated, or 11 with a rotation. A thermal gap of 0.8 puts the gap's corner at
  // 0.4 x 1.414 = 0.566 from the centre, outside the outer radius of 0.5. The circle at (1.7e308,
  // 1.7e308) has finite coordinates, but turning it by 45 degrees gives a y of about 2.4e308,
  // which overflows.
  const std::vector<Case> cases = {
      {"9,1,2*1,1,1,0,0*", {}, "macro statement \"9,1,2\": unknown primitive 9; skipped", 1},
      {"3*", {}, "macro statement \"3\": unknown primitive 3; skipped", 0},
      {"X,1*", {}, "macro statement \"X,1\": not a primitive code; skipped", 0},
      {"1,1,,0,0*", {}, "macro statement \"1,1,,0,0\": parameter 2: empty expression; skipped", 0},
      {"1,1,0.5,0,0,*",
       {},
       "macro statement \"1,1,0.5,0,0,\": parameter 5: empty expression; skipped",
       0},
      {"$=2*", {}, "macro statement \"$=2\": bad variable number; skipped", 0},
      {"$2 2*", {}, "macro statement \"$22\": a variable without \"=\"; skipped", 0},
      {"1,1,0.5*",
       {},
       "macro statement \"1,1,0.5\": circle takes 4 or 5 parameters, has 2; left out",
       0},
      {"1,1,0.5,0,0,0,0*",
       {},
       "macro statement \"1,1,0.5,0,0,0,0\": circle takes 4 or 5 parameters, has 6; left out",
       0},
      {"1*", {}, "macro statement \"1\": circle takes 4 or 5 parameters, has 0; left out", 0},
      {"7,0,0,1,0.5*",
       {},
       "macro statement \"7,0,0,1,0.5\": thermal takes 5 or 6 parameters, has 4; left out",
       0},
      {"4,1*",
       {},
       "macro statement \"4,1\": outline takes at least 2 parameters, has 1; left out",
       0},
      {"4,1,3,0,0,1,0,1,1*",
       {},
       "macro statement \"4,1,3,0,0,1,0,1,1\": outline of 3 vertices takes 10 or 11 parameters, "
       "has 8; left out",
       0},
      {"4,1,1e9,0,0*",
       {},
       "macro statement \"4,1,1e9,0,0\": parameter 2: unexpected \"e\"; skipped",
       0},
      {"4,1,1000000000,0,0*",
       {},
       "macro statement \"4,1,1000000000,0,0\": outline of 1000000000 vertices; left out",
       0},
      {"4,1,2.5,0,0,1,0,0,0,0*",
       {},
       "macro statement \"4,1,2.5,0,0,1,0,0,0,0\": outline of 2.5 vertices; left out",
       0},
      {"4,1,3,0,0,1,0,1,1,0,0.5,0*",
       {},
       "macro statement \"4,1,3,0,0,1,0,1,1,0,0.5,0\": outline does not end where it starts; "
       "closed",
       1},
      {"5,1,2,0,0,1,0*",
       {},
       "macro statement \"5,1,2,0,0,1,0\": polygon of 2 vertices; left out",
       0},
      {"1,1,-0.5,0,0*",
       {},
       "macro statement \"1,1,-0.5,0,0\": diameter -0.5 is negative; left out",
       0},
      {"21,1,1,-1,0,0,0*",
       {},
       "macro statement \"21,1,1,-1,0,0,0\": height -1 is negative; left out",
       0},
      {"7,0,0,0.5,0.6,0.1,0*",
       {},
       "macro statement \"7,0,0,0.5,0.6,0.1,0\": thermal outer diameter 0.5 is not larger than its "
       "inner diameter 0.6; left out",
       0},
      {"7,0,0,1,0.2,0.8,0*",
       {},
       "macro statement \"7,0,0,1,0.2,0.8,0\": thermal gap 0.8 leaves nothing of the ring; left "
       "out",
       0},
      {"6,0,0,1,0.1,0.1,2.5,0,0,0*",
       {},
       "macro statement \"6,0,0,1,0.1,0.1,2.5,0,0,0\": moire of 2.5 rings; left out",
       0},
      {"1,1,1/0,0,0*1,1,1,0,0*",
       {},
       "macro statement \"1,1,1/0,0,0\": division by zero; left out",
       1},
      {"1,1,$1,0,0*", {inf}, "macro statement \"1,1,$1,0,0\": value out of range; left out", 0},
      {"1,1,1,$1,0*", {nan}, "macro statement \"1,1,1,$1,0\": value out of range; left out", 0},
      {"1,1,1,$1,$1,45*",
       {1.7e308},
       "macro statement \"1,1,1,$1,$1,45\": circle lies out of range; left out",
       0},
      // A definition that fails keeps the variable's value.
      {"$1=1/0*1,1,$1,0,0*",
       {0.5},
       "macro statement \"$1=1/0\": division by zero; the variable keeps its value",
       1},
      {"1,1," + std::string(5000, '(') + "*",
       {},
       "macro statement \"1,1,((((((((((((((((((((((((((((((((((((...\": parameter 2: parentheses "
       "nested too deep; skipped",
       0},
  };
  for (const Case& c : cases) {
    // The trace is cut because the last body is over 5000 characters long.
    SCOPED_TRACE(c.body.substr(0, 60));
    const Expansion e = expand(c.body, c.parameters);
    // The two lists are joined, so a case fixes the wording and that there is just one warning,
    // not which step gives it.
    std::vector<std::string> all = e.parseWarnings;
    all.insert(all.end(), e.warnings.begin(), e.warnings.end());
    ASSERT_EQ(all.size(), 1u) << (all.empty() ? "" : all[0]);
    EXPECT_EQ(all[0], c.warning);
    EXPECT_EQ(e.shapes.size(), c.shapes);
  }
}

TEST(MacroFaultsTest, AnOpenOutlineIsClosedAtItsStart) {
  const Expansion e = expand("4,1,3,0,0,1,0,1,1,0,0.5,0*");
  // Shapes and segments are counted with ASSERT before they are indexed, so a wrong count ends the
  // test instead of reading past the end.
  ASSERT_EQ(e.shapes.size(), 1u);
  const Path& p = std::get<Area>(e.shapes[0].shape).contours.at(0);
  // The last point given, (0,0.5), is kept, and a fourth segment back to (0,0) is added. Moving
  // that point onto the start would give three segments.
  const std::vector<Point> want = {{1, 0}, {1, 1}, {0, 0.5}, {0, 0}};
  EXPECT_EQ(p.start.x, 0);
  EXPECT_EQ(p.start.y, 0);
  ASSERT_EQ(p.segments.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    // The comparison is exact, since with a rotation of 0 the coordinates must come through
    // unchanged.
    EXPECT_EQ(p.segments[i].to.x, want[i].x);
    EXPECT_EQ(p.segments[i].to.y, want[i].y);
  }
}

}  // namespace
}  // namespace plotvex::exact
