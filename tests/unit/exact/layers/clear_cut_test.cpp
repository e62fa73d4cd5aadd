#include "exact/layers/clear_cut.h"

#include <gtest/gtest.h>

#include <vector>

#include "exact/shapes/extent.h"

namespace plotvex::exact {
namespace {

// A millimetre grid of a micrometre: the areas below come out exact.
constexpr RingGrid kGrid{1000, 0.001};

Object box(double x0, double y0, double x1, double y1, Polarity polarity = Polarity::dark) {
  Object o;
  o.shape = Box{{(x0 + x1) / 2, (y0 + y1) / 2}, x1 - x0, y1 - y0, 0};
  o.polarity = polarity;
  return o;
}

double areaOf(const Object& o) {
  const Area& area = std::get<Area>(o.shape);
  double twice = 0;
  for (const Path& contour : area.contours) {
    Point last = contour.start;
    for (const Segment& s : contour.segments) {
      twice += last.x * s.to.y - s.to.x * last.y;
      last = s.to;
    }
  }
  return twice / 2;
}

std::vector<Object> cut(const std::vector<Object>& in, bool negative = false) {
  std::vector<Object> out;
  ClearCutter cutter([&out](const Object& o) { out.push_back(o); }, 0);
  for (const Object& o : in) EXPECT_TRUE(cutter.take(o));
  cutter.setNegative(negative);
  cutter.finish(kGrid);
  return out;
}

TEST(ClearCut, ClearTakesOnlyFromTheDarkBeforeIt) {
  const std::vector<Object> out = cut({box(0, 0, 10, 10), box(20, 0, 30, 10),
                                       box(4, -1, 6, 11, Polarity::clear), box(0, 0, 10, 10)});
  // The first square as the two pieces left of it, the far square and the
  // square drawn after the clear box as they were.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<Box>(out[2].shape));
  EXPECT_TRUE(std::holds_alternative<Box>(out[3].shape));
  EXPECT_NEAR(areaOf(out[0]) + areaOf(out[1]), 80, 1e-6);
  for (const Object& o : out) EXPECT_EQ(o.polarity, Polarity::dark);
}

TEST(ClearCut, ALaterClearRunCutsWhatIsLeftAgain) {
  // A dark box far away parts the two clear runs.
  const std::vector<Object> out = cut({box(0, 0, 10, 10), box(0, 0, 5, 10, Polarity::clear),
                                       box(20, 0, 21, 1), box(5, 5, 10, 10, Polarity::clear)});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NEAR(areaOf(out[0]), 25, 1e-6);
  EXPECT_TRUE(std::holds_alternative<Box>(out[1].shape));
}

TEST(ClearCut, AHoleIsCutIntoPiecesWithoutHoles) {
  const std::vector<Object> out = cut({box(0, 0, 10, 10), box(4, 4, 6, 6, Polarity::clear)});
  double total = 0;
  for (const Object& o : out) {
    ASSERT_EQ(std::get<Area>(o.shape).contours.size(), 1u);
    total += areaOf(o);
  }
  EXPECT_GE(out.size(), 2u);
  EXPECT_NEAR(total, 96, 1e-6);
}

TEST(ClearCut, ANegativeImageStandsOnADarkBoxRoundWhatItDraws) {
  // Under %IPNEG the reader sends what the file draws as clear.
  const std::vector<Object> out =
      cut({box(0, 0, 10, 2, Polarity::clear), box(0, 8, 10, 10, Polarity::clear)}, true);
  double total = 0;
  for (const Object& o : out) total += areaOf(o);
  EXPECT_NEAR(total, 60, 1e-6);
}

TEST(ClearCut, KeepsNoMoreThanItsLimit) {
  // The room the list of kept objects grows to counts too.
  const std::size_t limit = 40 * keptSize(box(0, 0, 1, 1));
  ClearCutter cutter([](const Object&) {}, limit);
  std::size_t kept = 0;
  while (kept < 100 && cutter.take(box(0, 0, 1, 1))) ++kept;
  EXPECT_GT(kept, 10u);
  EXPECT_LT(kept, 40u);
  EXPECT_LE(cutter.keptBytes(), limit);
}

}  // namespace
}  // namespace plotvex::exact
