// Areas on the grid: the fill of rings that cross, union, difference and pieces without holes,
// checked by hand-worked areas and by the winding of sampled points.
#include "exact/shapes/polygon_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace plotvex::exact {
namespace {

using Wide = __int128;

GridRing rect(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

GridRing reversed(GridRing ring) {
  return {ring.rbegin(), ring.rend()};
}

// A regular polygon of `corners` corners round (cx, cy).
GridRing disc(std::int64_t cx, std::int64_t cy, double radius, int corners) {
  GridRing ring;
  for (int k = 0; k < corners; ++k) {
    const double t = 2 * std::numbers::pi * k / corners;
    ring.push_back(
        {cx + std::llround(radius * std::cos(t)), cy + std::llround(radius * std::sin(t))});
  }
  return ring;
}

double areaOf(const GridArea& area) {
  double twice = 0;
  for (const GridPolygon& p : area) {
    twice += twiceSignedArea(p.outer);
    for (const GridRing& h : p.holes) twice += twiceSignedArea(h);
  }
  return twice / 2;
}

double areaOf(const std::vector<GridRing>& pieces) {
  double twice = 0;
  for (const GridRing& r : pieces) twice += twiceSignedArea(r);
  return twice / 2;
}

std::size_t holesOf(const GridArea& area) {
  std::size_t n = 0;
  for (const GridPolygon& p : area) n += p.holes.size();
  return n;
}

Wide cross(GridPoint a, GridPoint b, GridPoint c) {
  return static_cast<Wide>(b.x - a.x) * (c.y - a.y) - static_cast<Wide>(b.y - a.y) * (c.x - a.x);
}

bool onSegment(GridPoint a, GridPoint b, GridPoint p) {
  return cross(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
         std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

bool segmentsMeet(GridPoint a, GridPoint b, GridPoint c, GridPoint d) {
  const Wide o1 = cross(a, b, c), o2 = cross(a, b, d), o3 = cross(c, d, a), o4 = cross(c, d, b);
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
    return true;
  return onSegment(a, b, c) || onSegment(a, b, d) || onSegment(c, d, a) || onSegment(c, d, b);
}

// Every pair of edges tested: neighbours share only their common corner,
// no others meet at all.
bool isSimple(const GridRing& ring) {
  const std::size_t n = ring.size();
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const GridPoint a = ring[i], b = ring[(i + 1) % n];
    if (a == b) return false;
    for (std::size_t j = i + 1; j < n; ++j) {
      const GridPoint c = ring[j], d = ring[(j + 1) % n];
      if (j == i + 1) {
        // b == c: the next edge may not run back over this one.
        if (onSegment(a, b, d) || onSegment(c, d, a)) return false;
      } else if ((j + 1) % n == i) {
        if (onSegment(a, b, c) || onSegment(c, d, b)) return false;
      } else if (segmentsMeet(a, b, c, d)) {
        return false;
      }
    }
  }
  return true;
}

// How often the rings wind round a point given in half steps (so that it
// never lies on a corner).
int windingAt(const std::vector<GridRing>& rings, double x, double y) {
  int w = 0;
  for (const GridRing& ring : rings) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const GridPoint a = ring[i], b = ring[(i + 1) % ring.size()];
      const double ax = static_cast<double>(a.x), ay = static_cast<double>(a.y);
      const double bx = static_cast<double>(b.x), by = static_cast<double>(b.y);
      const double side = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
      if (ay <= y && by > y && side > 0) ++w;
      if (by <= y && ay > y && side < 0) --w;
    }
  }
  return w;
}

std::vector<GridRing> ringsOf(const GridArea& area) {
  std::vector<GridRing> rings;
  for (const GridPolygon& p : area) {
    rings.push_back(p.outer);
    for (const GridRing& h : p.holes) rings.push_back(h);
  }
  return rings;
}

// Distance from a point to the nearest edge of the rings.
double clearance(const std::vector<GridRing>& rings, double x, double y) {
  double best = 1e300;
  for (const GridRing& ring : rings) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const GridPoint a = ring[i], b = ring[(i + 1) % ring.size()];
      const double dx = static_cast<double>(b.x - a.x), dy = static_cast<double>(b.y - a.y);
      const double px = x - static_cast<double>(a.x), py = y - static_cast<double>(a.y);
      const double len = dx * dx + dy * dy;
      const double t = len == 0 ? 0 : std::clamp((px * dx + py * dy) / len, 0.0, 1.0);
      best = std::min(best, std::hypot(px - t * dx, py - t * dy));
    }
  }
  return best;
}

// Every polygon is an outline counter-clockwise with clockwise holes, each
// ring simple.
void expectWellFormed(const GridArea& area) {
  for (const GridPolygon& p : area) {
    EXPECT_GT(twiceSignedArea(p.outer), 0);
    EXPECT_TRUE(isSimple(p.outer));
    for (const GridRing& h : p.holes) {
      EXPECT_LT(twiceSignedArea(h), 0);
      EXPECT_TRUE(isSimple(h));
    }
  }
}

void expectWellFormed(const std::vector<GridRing>& pieces) {
  for (const GridRing& piece : pieces) {
    EXPECT_GT(twiceSignedArea(piece), 0);
    EXPECT_TRUE(isSimple(piece));
  }
}

// A 10 x 10 square, counter-clockwise, with a cut-in from (0 5) to a 4 x 4
// hole that runs clockwise: the way region writers draw a hole.
const GridRing kSquareWithCutIn{{0, 0},   {100, 0}, {100, 100}, {0, 100}, {0, 50},  {30, 50},
                                {30, 70}, {70, 70}, {70, 30},   {30, 30}, {30, 50}, {0, 50}};

TEST(PolygonOps, ACutInToAHoleFillsAsAPolygonWithAHole) {
  const GridArea area = filledArea({kSquareWithCutIn});
  ASSERT_EQ(area.size(), 1u);
  EXPECT_EQ(area[0].holes.size(), 1u);
  EXPECT_EQ(areaOf(area), 10000 - 1600);
  expectWellFormed(area);
}

TEST(PolygonOps, ASquareWithASquareHoleFallsIntoPiecesWithoutHoles) {
  const GridPolygon polygon{rect(0, 0, 300, 100), {reversed(rect(100, 30, 200, 70))}};
  const std::vector<GridRing> pieces = holeFreePieces(polygon);
  EXPECT_GE(pieces.size(), 2u);
  EXPECT_EQ(areaOf(pieces), 30000 - 4000);
  expectWellFormed(pieces);
}

TEST(PolygonOps, TwoOverlappingSquaresUnite) {
  const GridArea a{{rect(0, 0, 100, 60), {}}}, b{{rect(50, 30, 150, 90), {}}};
  const GridArea both = united(a, b);
  ASSERT_EQ(both.size(), 1u);
  EXPECT_EQ(areaOf(both), 6000 + 6000 - 50 * 30);
  EXPECT_EQ(both[0].outer.size(), 8u);
  expectWellFormed(both);
  // The same two as rings of one fill; run the other way round, the second
  // winds the overlap back to zero and cuts it out of both.
  EXPECT_EQ(areaOf(filledArea({rect(0, 0, 100, 60), rect(50, 30, 150, 90)})),
            6000 + 6000 - 50 * 30);
  EXPECT_EQ(areaOf(filledArea({rect(0, 0, 100, 60), reversed(rect(50, 30, 150, 90))})),
            6000 + 6000 - 2 * 50 * 30);
}

TEST(PolygonOps, ABowTieFillsBothItsTriangles) {
  // Crossing at (50 30): the left triangle runs clockwise, the right one
  // counter-clockwise; under the non-zero rule both are filled.
  const GridArea area = filledArea({{{0, 0}, {100, 60}, {100, 0}, {0, 60}}});
  ASSERT_EQ(area.size(), 2u);
  EXPECT_EQ(areaOf(area), 2 * (60 * 50 / 2));
  expectWellFormed(area);
}

TEST(PolygonOps, WindingTwiceIsFilledOnceAndWindingBackCancels) {
  EXPECT_EQ(areaOf(filledArea({rect(0, 0, 40, 20), rect(0, 0, 40, 20)})), 800);
  EXPECT_TRUE(filledArea({rect(0, 0, 40, 20), reversed(rect(0, 0, 40, 20))}).empty());
  // A ring round a square twice, in one outline.
  EXPECT_EQ(areaOf(filledArea(
                {{{0, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}, {40, 0}, {40, 20}, {0, 20}}})),
            800);
}

TEST(PolygonOps, SubtractingADiscInsideASquareLeavesAHole) {
  const GridRing round = disc(500, 300, 200, 64);
  const GridArea left = subtracted({{rect(0, 0, 1000, 600), {}}}, {{round, {}}});
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(left[0].holes.size(), 1u);
  EXPECT_EQ(areaOf(left), 600000 - twiceSignedArea(round) / 2);
  expectWellFormed(left);
}

TEST(PolygonOps, SubtractingADiscOverAnEdgeAgreesWithTheUnion) {
  const GridArea square{{rect(0, 0, 1000, 600), {}}}, round{{disc(1000, 300, 250, 48), {}}};
  const GridArea left = subtracted(square, round);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(holesOf(left), 0u);
  expectWellFormed(left);
  EXPECT_NEAR(areaOf(left) + areaOf(round), areaOf(united(square, round)), 1e-9);
  EXPECT_LT(areaOf(left), 600000);
}

TEST(PolygonOps, EmptyInputsGiveEmptyOrTheOtherOperand) {
  const GridArea square{{rect(0, 0, 30, 10), {}}};
  EXPECT_TRUE(filledArea({}).empty());
  EXPECT_TRUE(filledArea({GridRing{}, GridRing{{5, 5}}, GridRing{{0, 0}, {10, 0}}}).empty());
  EXPECT_TRUE(united({}, {}).empty());
  EXPECT_EQ(areaOf(united(square, {})), 300);
  EXPECT_EQ(areaOf(united({}, square)), 300);
  EXPECT_EQ(areaOf(subtracted(square, {})), 300);
  EXPECT_TRUE(subtracted({}, square).empty());
  EXPECT_TRUE(subtracted(square, square).empty());
  EXPECT_TRUE(holeFreePieces({}).empty());
  const GridBox none = boxOf(GridArea{});
  EXPECT_EQ(none.low, (GridPoint{0, 0}));
}

TEST(PolygonOps, HugeCoordinatesKeepTheirAreas) {
  constexpr std::int64_t kFar = 100'000'000'000'000;  // 1e14 steps
  constexpr std::int64_t kSide = 2 * kFar / 10;
  const GridArea a{{rect(-kFar, -kFar, kFar, kFar - kSide), {}}};
  const GridArea b{{rect(kFar - kSide, kFar - 2 * kSide, kFar + kSide / 2, kFar), {}}};
  const GridArea both = united(a, b);
  ASSERT_EQ(both.size(), 1u);
  const double expected =
      2.0 * kFar * (2.0 * kFar - kSide) + 1.5 * kSide * 2.0 * kSide - 1.0 * kSide * kSide;
  EXPECT_NEAR(areaOf(both), expected, expected * 1e-12);
  GridRing cutIn;
  for (const GridPoint& p : kSquareWithCutIn)
    cutIn.push_back({p.x * (kFar / 100), -p.y * (kFar / 100)});
  const GridArea holed = filledArea({cutIn});
  ASSERT_EQ(holed.size(), 1u);
  ASSERT_EQ(holed[0].holes.size(), 1u);
  const std::vector<GridRing> pieces = holeFreePieces(holed[0]);
  EXPECT_NEAR(areaOf(pieces), (10000.0 - 1600.0) * (kFar / 100.0) * (kFar / 100.0), 1e12);
  expectWellFormed(pieces);
}

TEST(PolygonOps, BoxesOfRingsAndAreas) {
  const GridBox box = boxOf(GridRing{{3, -7}, {10, 2}, {-4, 5}});
  EXPECT_EQ(box.low, (GridPoint{-4, -7}));
  EXPECT_EQ(box.high, (GridPoint{10, 5}));
  EXPECT_TRUE(boxesMeet(box, boxOf(rect(10, 5, 20, 20))));
  EXPECT_FALSE(boxesMeet(box, boxOf(rect(11, 0, 20, 20))));
  EXPECT_FALSE(boxesMeet(box, boxOf(rect(0, 6, 20, 20))));
  const GridBox both = boxOf(GridArea{{rect(0, 0, 1, 1), {}}, {rect(-5, 2, 3, 9), {}}});
  EXPECT_EQ(both.low, (GridPoint{-5, 0}));
  EXPECT_EQ(both.high, (GridPoint{3, 9}));
}

TEST(PolygonOps, SimpleRingsAreTold) {
  struct Case {
    const char* what;
    GridRing ring;
    bool simple;
  };
  GridRing bigCrossing = disc(0, 0, 1000, 40);
  std::swap(bigCrossing[5], bigCrossing[25]);
  GridRing bigTouching = disc(0, 0, 1000, 40);
  bigTouching[20] = {0, 0};
  bigTouching[30] = {0, 0};
  // Every second corner of a disc of 23: a star that turns one way at
  // every corner and goes round twice.
  const GridRing disc23 = disc(0, 0, 1000, 23);
  GridRing bigStar;
  for (std::size_t k = 0; k < disc23.size(); ++k) bigStar.push_back(disc23[2 * k % disc23.size()]);
  // Past the rings tested pair by pair: the sweep's answers.
  GridRing hugeCrossing = disc(0, 0, 10000, 100);
  std::swap(hugeCrossing[10], hugeCrossing[60]);
  GridRing hugeNotched = disc(0, 0, 10000, 100);
  hugeNotched[50] = {0, 0};
  GridRing hugeTouching = hugeNotched;
  hugeTouching[20] = {0, 0};
  GridRing clockwiseDisc = disc(500, 300, 200, 64);
  std::reverse(clockwiseDisc.begin(), clockwiseDisc.end());
  const Case cases[] = {
      {"rectangle", rect(0, 0, 30, 10), true},
      {"bow-tie", {{0, 0}, {30, 10}, {30, 0}, {0, 10}}, false},
      {"corner twice", {{0, 0}, {30, 0}, {30, 10}, {15, 0}, {0, 10}}, false},
      {"corner on an edge", {{0, 0}, {30, 0}, {15, 0}, {0, 10}}, false},
      {"fold back", {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {20, 10}, {0, 10}}, false},
      {"corner repeated in a row", {{0, 0}, {30, 0}, {30, 0}, {0, 10}}, false},
      {"two corners", {{0, 0}, {30, 0}}, false},
      {"disc of 64 corners", disc(500, 300, 200, 64), true},
      {"disc of 40 corners, two swapped", bigCrossing, false},
      {"disc of 40 corners touching at its centre", bigTouching, false},
      {"disc of 64 corners run clockwise", clockwiseDisc, true},
      {"disc of 100 corners, two swapped", hugeCrossing, false},
      {"disc of 100 corners with a notch to its centre", hugeNotched, true},
      {"disc of 100 corners with two notches meeting at its centre", hugeTouching, false},
      {"rectangle with a corner straight on", {{0, 0}, {15, 0}, {30, 0}, {30, 10}, {0, 10}}, true},
      {"five-pointed star", {{0, 100}, {-59, -81}, {95, 31}, {-95, 31}, {59, -81}}, false},
      {"star of 23 corners going round twice", bigStar, false},
  };
  for (const Case& c : cases) EXPECT_EQ(isSimpleRing(c.ring), c.simple) << c.what;
}

struct HoledCase {
  std::string name;
  GridPolygon polygon;
};

// Holes in a row, in a column, touching each other at a corner, touching
// the outline at a corner, sharing the line of their highest corners.
std::vector<HoledCase> holedCases() {
  return {
      {"row",
       {rect(0, 0, 700, 200),
        {reversed(rect(100, 50, 200, 150)), reversed(rect(300, 50, 400, 150)),
         reversed(rect(500, 50, 600, 150))}}},
      {"column",
       {rect(0, 0, 200, 700),
        {reversed(rect(50, 100, 150, 200)), reversed(rect(50, 300, 150, 400)),
         reversed(rect(60, 500, 140, 600))}}},
      {"corners touch",
       {rect(0, 0, 500, 300),
        {reversed(rect(100, 100, 200, 200)), reversed(rect(200, 200, 300, 250))}}},
      {"touches outline",
       {rect(0, 0, 500, 300), {reversed(GridRing{{0, 150}, {100, 100}, {100, 200}})}}},
      {"hole above a hole's corner",
       {rect(0, 0, 400, 400),
        {reversed(GridRing{{200, 100}, {250, 150}, {200, 180}, {150, 150}}),
         reversed(rect(150, 250, 250, 300))}}},
      {"slanted",
       {{{0, 0}, {900, 100}, {800, 700}, {-100, 600}},
        {reversed(disc(400, 350, 150, 7)), reversed(disc(150, 200, 60, 5)),
         reversed(disc(650, 500, 70, 9))}}},
  };
}

TEST(PolygonOps, HoledPolygonsFallIntoSimplePiecesOfTheSameArea) {
  for (const HoledCase& c : holedCases()) {
    SCOPED_TRACE(c.name);
    double twice = twiceSignedArea(c.polygon.outer);
    for (const GridRing& h : c.polygon.holes) twice += twiceSignedArea(h);
    const std::vector<GridRing> pieces = holeFreePieces(c.polygon);
    EXPECT_GE(pieces.size(), 2u);
    // A cut that ends on a slanted edge ends on the grid point nearest to
    // it: the edge bends by at most half a step there.
    double slack = 0;
    for (const GridRing& r : ringsOf({c.polygon})) {
      for (std::size_t i = 0; i < r.size(); ++i) {
        const GridPoint a = r[i], b = r[(i + 1) % r.size()];
        if (a.x != b.x && a.y != b.y) slack += std::hypot(double(b.x - a.x), double(b.y - a.y)) / 2;
      }
    }
    EXPECT_NEAR(areaOf(pieces), twice / 2, slack);
    if (c.name != "slanted") {
      EXPECT_EQ(areaOf(pieces), twice / 2);
    }
    expectWellFormed(pieces);
  }
}

// Random rings of a few corners far apart on the grid: the fill holds a
// sampled point exactly where the rings wind round it, and the pieces
// without holes cover each such point once.
TEST(PolygonOps, RandomRingsFillWhereTheyWind) {
  std::mt19937_64 random(7);
  constexpr std::int64_t kStep = 1000;
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<GridRing> rings(1 + trial % 3);
    for (GridRing& ring : rings) {
      const int corners = 3 + static_cast<int>(random() % 8);
      for (int k = 0; k < corners; ++k) {
        // X and Y on different spans, so that a swapped axis shows.
        ring.push_back({static_cast<std::int64_t>(random() % 20) * kStep,
                        static_cast<std::int64_t>(random() % 12) * kStep});
      }
    }
    const GridArea area = filledArea(rings);
    expectWellFormed(area);
    const std::vector<GridRing> filledRings = ringsOf(area);
    std::vector<GridRing> pieces;
    for (const GridPolygon& p : area) {
      for (GridRing& r : holeFreePieces(p)) pieces.push_back(std::move(r));
    }
    expectWellFormed(pieces);
    for (double x = 250.5; x < 20 * kStep; x += 731) {
      for (double y = 120.5; y < 12 * kStep; y += 419) {
        if (clearance(rings, x, y) < 2 || clearance(pieces, x, y) < 2) continue;
        const bool wanted = windingAt(rings, x, y) != 0;
        ASSERT_EQ(windingAt(filledRings, x, y) != 0, wanted) << trial << " at " << x << " " << y;
        ASSERT_EQ(windingAt(pieces, x, y), wanted ? 1 : 0) << trial << " at " << x << " " << y;
      }
    }
  }
}

TEST(PolygonOps, RandomAreasUniteAndSubtractWhereTheyWind) {
  std::mt19937_64 random(11);
  constexpr std::int64_t kStep = 1000;
  auto randomArea = [&] {
    GridRing ring;
    const int corners = 3 + static_cast<int>(random() % 7);
    for (int k = 0; k < corners; ++k) {
      ring.push_back({static_cast<std::int64_t>(random() % 16) * kStep,
                      static_cast<std::int64_t>(random() % 10) * kStep});
    }
    return filledArea({ring});
  };
  for (int trial = 0; trial < 60; ++trial) {
    const GridArea a = randomArea(), b = randomArea();
    const GridArea both = united(a, b), left = subtracted(a, b);
    expectWellFormed(both);
    expectWellFormed(left);
    const std::vector<GridRing> ra = ringsOf(a), rb = ringsOf(b);
    const std::vector<GridRing> rboth = ringsOf(both), rleft = ringsOf(left);
    for (double x = 250.5; x < 16 * kStep; x += 611) {
      for (double y = 120.5; y < 10 * kStep; y += 377) {
        if (clearance(ra, x, y) < 2 || clearance(rb, x, y) < 2) continue;
        const bool inA = windingAt(ra, x, y) != 0, inB = windingAt(rb, x, y) != 0;
        ASSERT_EQ(windingAt(rboth, x, y) != 0, inA || inB) << trial;
        ASSERT_EQ(windingAt(rleft, x, y) != 0, inA && !inB) << trial;
      }
    }
  }
}

TEST(PolygonOps, AFillOfTooManyMeetingsGivesUp) {
  std::mt19937_64 random(3);
  GridRing ring;
  for (int k = 0; k < 2000; ++k) {
    ring.push_back({static_cast<std::int64_t>(random() % 1000000),
                    static_cast<std::int64_t>(random() % 700000)});
  }
  EdgeBudget budget{1000, 1'000'000};
  EXPECT_FALSE(filledAreaWithin({ring}, budget).has_value());
  budget = {1000, 1'000'000};
  EXPECT_TRUE(filledAreaWithin({kSquareWithCutIn}, budget).has_value());
  // What a fill used is taken from the budget, so that one budget can bound
  // many calls: a pair of edges fewer than a fill looks at, and it gives up.
  const std::uint64_t pairsUsed = 1'000'000 - budget.pairs;
  ASSERT_GT(pairsUsed, 0u);
  budget = {1000, pairsUsed - 1};
  EXPECT_FALSE(filledAreaWithin({kSquareWithCutIn}, budget).has_value());
  // A ring over itself meets itself: one meeting fewer, and the fill gives up.
  const GridRing bowTie{{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}};
  budget = {1000, 1'000'000};
  EXPECT_TRUE(filledAreaWithin({bowTie}, budget).has_value());
  const std::uint64_t meetingsUsed = 1000 - budget.meetings;
  ASSERT_GT(meetingsUsed, 0u);
  budget = {meetingsUsed - 1, 1'000'000};
  EXPECT_FALSE(filledAreaWithin({bowTie}, budget).has_value());
}

TEST(PolygonOps, ACutOfTooManyMeetingsGivesUpAndOneWithinItsLimitsIsTheCut) {
  std::mt19937_64 random(5);
  GridRing scribble;
  for (int k = 0; k < 2000; ++k) {
    scribble.push_back({static_cast<std::int64_t>(random() % 1000000),
                        static_cast<std::int64_t>(random() % 700000)});
  }
  const GridRing square{{0, 0}, {1000000, 0}, {1000000, 700000}, {0, 700000}};
  EdgeBudget budget{1000, 1'000'000};
  EXPECT_FALSE(filledLessWithin({square}, {scribble}, budget).has_value());
  const GridRing hole{{100, 100}, {300, 100}, {300, 300}, {100, 300}};
  budget = {1000, 1'000'000};
  const std::optional<AreaLess> within = filledLessWithin({square}, {hole}, budget);
  ASSERT_TRUE(within.has_value());
  const AreaLess unlimited = filledLess({square}, {hole});
  EXPECT_TRUE(within->cut);
  ASSERT_EQ(within->kept.size(), unlimited.kept.size());
  ASSERT_EQ(within->kept.size(), 1u);
  EXPECT_EQ(within->kept[0].outer, unlimited.kept[0].outer);
  EXPECT_EQ(within->kept[0].holes, unlimited.kept[0].holes);
}

}  // namespace
}  // namespace plotvex::exact
