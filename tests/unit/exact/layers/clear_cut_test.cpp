#include "exact/layers/clear_cut.h"

#include <gtest/gtest.h>

#include <vector>

#include "exact/shapes/extent.h"
#include "exact/shapes/limit_reached.h"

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

TEST(ClearCut, RunsDrawnOverEachOtherCutEachDarkObjectByAllLaterOnes) {
  // Square after square on one spot, each with a clear hole after it that
  // is a hair larger than the one before: every square keeps the ring
  // outside the largest hole drawn after it.
  std::vector<Object> in;
  constexpr int kPairs = 50;
  for (int k = 0; k < kPairs; ++k) {
    in.push_back(box(0, 0, 10, 10));
    const double half = 1 + 0.01 * k;
    in.push_back(box(5 - half, 5 - half, 5 + half, 5 + half, Polarity::clear));
  }
  // A dark square after the last hole stays whole.
  in.push_back(box(0, 0, 10, 10));
  const std::vector<Object> out = cut(in);
  double total = 0;
  for (const Object& o : out) {
    if (std::holds_alternative<Box>(o.shape)) continue;
    total += areaOf(o);
  }
  const double largest = 2 * (1 + 0.01 * (kPairs - 1));
  EXPECT_NEAR(total, kPairs * (100 - largest * largest), 1e-3);
  ASSERT_FALSE(out.empty());
  EXPECT_TRUE(std::holds_alternative<Box>(out.back().shape));
}

TEST(ClearCut, ARoundDrawIsSplitWhereLaterRunsMeetIt) {
  // A draw of three segments; one clear run over the first, another over
  // the last: the middle segment stays a wire.
  Object draw;
  draw.shape = Stroke{{{0, 0}, {{{10, 0}, 0, {}}, {{20, 0}, 0, {}}, {{30, 0}, 0, {}}}},
                      Pen{Pen::Kind::circle, 1, 1}};
  const std::vector<Object> out = cut({draw, box(4, -2, 6, 2, Polarity::clear), box(-5, 5, -4, 6),
                                       box(24, -2, 26, 2, Polarity::clear)});
  std::size_t wires = 0, areas = 0;
  for (const Object& o : out) {
    if (const Stroke* s = std::get_if<Stroke>(&o.shape)) {
      ++wires;
      EXPECT_EQ(s->path.segments.size(), 1u);
      EXPECT_EQ(s->path.start.x, 10);
    } else if (std::holds_alternative<Area>(o.shape)) {
      ++areas;
    }
  }
  EXPECT_EQ(wires, 1u);
  EXPECT_GE(areas, 4u);
}

TEST(ClearCut, MeetsEachOfItsWorkLimitsWithTheLineOfTheObjectAndSendsNothing) {
  // Ten dark boxes, each crossed by a clear one: every cut is small, but
  // they add up.
  std::vector<Object> drawn;
  for (int k = 0; k < 10; ++k) {
    Object dark = box(0, 0, 10, 10);
    dark.line = 3;
    Object clear = box(4, -1, 6, 11, Polarity::clear);
    clear.line = 7;
    drawn.push_back(dark);
    drawn.push_back(clear);
  }
  const struct {
    const char* name;
    CutLimits limits;
  } cases[] = {
      {"corners", {.corners = 20}},
      {"meetings of edges", {.meetings = 12}},
      {"pairs of edges looked at", {.pairs = 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Object> sent;
    ClearCutter cutter([&sent](const Object& o) { sent.push_back(o); }, 0, c.limits);
    for (const Object& o : drawn) ASSERT_TRUE(cutter.take(o));
    try {
      cutter.finish(kGrid);
      ADD_FAILURE() << "the cut ended within its limit";
    } catch (const LimitReached& limit) {
      EXPECT_EQ(limit.place, "the cutting limit of exact mode");
      EXPECT_TRUE(limit.line == 3 || limit.line == 7) << limit.line;
    }
    EXPECT_TRUE(sent.empty());
  }
  // Within the limits a file is given, the same drawing is cut.
  EXPECT_EQ(cut(drawn).size(), 20u);
}

TEST(ClearCut, ANegativeImageMeetingALimitIsNamedByItsFirstLine) {
  ClearCutter cutter([](const Object&) {}, 0, {.corners = 4});
  Object clear = box(4, 4, 6, 6, Polarity::clear);
  clear.line = 9;
  ASSERT_TRUE(cutter.take(clear));
  cutter.setNegative(true);
  try {
    cutter.finish(kGrid);
    ADD_FAILURE() << "the cut ended within its limit";
  } catch (const LimitReached& limit) {
    EXPECT_EQ(limit.line, 9u);
  }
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
