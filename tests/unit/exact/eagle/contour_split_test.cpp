// Splitting outlines that run over themselves: cut-ins to holes, touching loops, crossings, curved
// holes.
#include "exact/eagle/contour_split.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace plotvex::exact::script {
namespace {

// Corners in whole script units.
std::vector<Vertex> corners(std::initializer_list<std::pair<double, double>> points) {
  std::vector<Vertex> list;
  for (const auto& [x, y] : points) list.push_back({{toFixed(x), toFixed(y)}, 0});
  return list;
}

double area(const std::vector<Vertex>& loop) {
  double twice = 0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const FixedPoint a = loop[i].at, b = loop[(i + 1) % loop.size()].at;
    twice += static_cast<double>(a.x) * static_cast<double>(b.y) -
             static_cast<double>(b.x) * static_cast<double>(a.y);
  }
  return std::abs(twice) / 2 / kFixedSteps / kFixedSteps;
}

double totalArea(const SplitResult& split) {
  double sum = 0;
  for (const auto& piece : split.pieces) sum += area(piece);
  return sum;
}

void expectNoPieceRunsOverItself(const SplitResult& split) {
  for (const auto& piece : split.pieces) {
    EXPECT_FALSE(hasRepeatedCorner(piece));
    EXPECT_TRUE(isSimpleOutline(piece));
  }
}

// A 10 x 10 square, counter-clockwise, with a cut-in from (0 5) to a 4 x 4
// hole that runs clockwise: the way region writers draw a hole.
const std::vector<Vertex> kSquareWithHole = corners({{0, 0},
                                                     {10, 0},
                                                     {10, 10},
                                                     {0, 10},
                                                     {0, 5},
                                                     {3, 5},
                                                     {3, 7},
                                                     {7, 7},
                                                     {7, 3},
                                                     {3, 3},
                                                     {3, 5},
                                                     {0, 5}});

TEST(ContourSplit, CurveBeyondATurnOrOfNoNumberTakesBoundedSteps) {
  // The count of steps is bounded before it becomes an int: a full turn's
  // 72 steps at most, so that the ring has at most 76 corners and its pieces
  // no more than its edges crossing each other make; a curve that is not a
  // number takes one step, its edge straight.
  constexpr std::size_t kMostCorners = 4 + 72;
  for (double curve : {1e300, -1e300}) {
    std::vector<Vertex> square = corners({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    square[1].curve = curve;
    const SplitResult split = splitContour(square);
    std::size_t total = 0;
    for (const auto& piece : split.pieces) total += piece.size();
    EXPECT_LE(total, kMostCorners * kMostCorners) << curve;
  }
  std::vector<Vertex> square = corners({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  square[1].curve = std::nan("");
  EXPECT_TRUE(isSimpleOutline(square));
  const SplitResult split = splitContour(square);
  ASSERT_EQ(split.pieces.size(), 1u);
  EXPECT_EQ(split.pieces[0].size(), 4u);
  EXPECT_NEAR(totalArea(split), 100, 1e-9);
}

TEST(ContourSplit, FindsTheRepeatedCornersOfACutIn) {
  EXPECT_TRUE(hasRepeatedCorner(kSquareWithHole));
  EXPECT_FALSE(hasRepeatedCorner(corners({{0, 0}, {10, 0}, {10, 10}})));
}

TEST(ContourSplit, CutInToAHoleBecomesPiecesWithoutHoles) {
  const SplitResult split = splitContour(kSquareWithHole);
  EXPECT_GE(split.pieces.size(), 2u);
  EXPECT_NEAR(totalArea(split), 100 - 16, 1e-6);
  EXPECT_EQ(split.notSplit, 0u);
  EXPECT_EQ(split.approximations, 0u);
  expectNoPieceRunsOverItself(split);
}

TEST(ContourSplit, TwoHolesAreBothCutOut) {
  const SplitResult split = splitContour(corners({{0, 0},
                                                  {20, 0},
                                                  {20, 10},
                                                  {0, 10},
                                                  {0, 5},
                                                  {3, 5},
                                                  {3, 7},
                                                  {7, 7},
                                                  {7, 3},
                                                  {3, 3},
                                                  {3, 5},
                                                  {13, 5},
                                                  {13, 7},
                                                  {17, 7},
                                                  {17, 3},
                                                  {13, 3},
                                                  {13, 5},
                                                  {0, 5}}));
  EXPECT_NEAR(totalArea(split), 200 - 32, 1e-6);
  expectNoPieceRunsOverItself(split);
}

TEST(ContourSplit, PourWithAHundredHolesIsCutIntoPiecesWithoutHoles) {
  // A 110 x 110 pour with a 10 x 10 grid of 5 x 5 holes, each reached by a
  // cut-in from the left edge along its row, as a pour around pads is drawn.
  std::vector<std::pair<double, double>> points{{0, 0}, {110, 0}, {110, 110}, {0, 110}};
  for (int row = 9; row >= 0; --row) {
    const double y = 5 + row * 10;
    points.push_back({0, y});
    for (int column = 0; column < 10; ++column) {
      const double x = 5 + column * 10;
      points.insert(points.end(), {{x, y}, {x, y + 5}, {x + 5, y + 5}, {x + 5, y}, {x, y}});
    }
    for (int column = 9; column >= 1; --column) points.push_back({5 + column * 10, y});
    points.push_back({0, y});
  }
  std::vector<Vertex> outline;
  for (const auto& [x, y] : points) outline.push_back({{toFixed(x), toFixed(y)}, 0});
  const SplitResult split = splitContour(outline);
  EXPECT_NEAR(totalArea(split), 110 * 110 - 100 * 25, 1e-6);
  EXPECT_EQ(split.notSplit, 0u);
  expectNoPieceRunsOverItself(split);
}

TEST(ContourSplit, CutInAlongTheSideOfItsHoleKeepsTheWholeArea) {
  // The cut-in runs down x = 7 to the hole's lower right corner and comes
  // back up from its upper right corner: the hole's right side lies on the
  // cut-in, and the two sides of the cut-in share only the corner (7 10).
  const SplitResult split = splitContour(corners(
      {{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 7}, {7, 7}, {7, 10}, {0, 10}}));
  EXPECT_NEAR(totalArea(split), 100 - 16, 1e-6);
  EXPECT_EQ(split.notSplit, 0u);
  expectNoPieceRunsOverItself(split);
}

TEST(ContourSplit, IslandInAHoleIsFilled) {
  // A 6 x 6 hole reached from the left edge, and from the hole a 2 x 2
  // island running the outline's way round again.
  const SplitResult split = splitContour(corners({{0, 0},
                                                  {10, 0},
                                                  {10, 10},
                                                  {0, 10},
                                                  {0, 5},
                                                  {2, 5},
                                                  {2, 8},
                                                  {8, 8},
                                                  {8, 2},
                                                  {2, 2},
                                                  {2, 5},
                                                  {4, 5},
                                                  {4, 4},
                                                  {6, 4},
                                                  {6, 6},
                                                  {4, 6},
                                                  {4, 5},
                                                  {2, 5},
                                                  {0, 5}}));
  EXPECT_NEAR(totalArea(split), 100 - 36 + 4, 1e-6);
  expectNoPieceRunsOverItself(split);
}

TEST(ContourSplit, CrossingsAndCornersOnEdgesAreCut) {
  struct Case {
    const char* what;
    std::vector<Vertex> outline;
    double area;
  };
  const Case cases[] = {
      {"two triangles crossing at (5 5)", corners({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), 50},
      {"corner (5 0) on the edge from (0 0) to (10 0)",
       corners({{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}), 50},
      {"a spike folding back along the top",
       corners({{0, 0}, {10, 0}, {10, 10}, {2, 10}, {6, 10}, {0, 10}}), 100},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(isSimpleOutline(c.outline)) << c.what;
    const SplitResult split = splitContour(c.outline);
    EXPECT_NEAR(totalArea(split), c.area, 1e-6) << c.what;
    expectNoPieceRunsOverItself(split);
  }
  EXPECT_TRUE(isSimpleOutline(corners({{0, 0}, {10, 0}, {10, 10}, {0, 10}})));
}

TEST(ContourSplit, LoopsThatOnlyTouchAreKeptWhole) {
  // Two squares meeting at the corner (10 10), drawn as one outline.
  const SplitResult split = splitContour(
      corners({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {0, 10}}));
  ASSERT_EQ(split.pieces.size(), 2u);
  EXPECT_NEAR(area(split.pieces[0]), 100, 1e-9);
  EXPECT_NEAR(area(split.pieces[1]), 100, 1e-9);
}

TEST(ContourSplit, CurvedHoleIsCutWithStraightStepsAndCounted) {
  // A round hole of radius 2 about (5 5), two half turns clockwise.
  std::vector<Vertex> outline =
      corners({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}, {3, 5}, {7, 5}, {3, 5}, {0, 5}});
  outline[6].curve = -180;
  outline[7].curve = -180;
  const SplitResult split = splitContour(outline);
  EXPECT_EQ(split.approximations, 1u);
  EXPECT_NEAR(totalArea(split), 100 - 4 * M_PI, 0.05);
  expectNoPieceRunsOverItself(split);
}

// A damaged file's region of random points crosses itself millions of
// times: cutting it would take hours, so it is drawn as it is and counted.
TEST(ContourSplit, OutlineThatMeetsItselfTooOftenIsLeftAsDrawn) {
  std::vector<Vertex> random;
  std::uint64_t seed = 12345;
  for (int k = 0; k < 4000; ++k) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    const double x = static_cast<double>(seed >> 44) / 1000.0;
    const double y = static_cast<double>((seed >> 24) & 0xFFFFF) / 1000.0;
    random.push_back({{toFixed(x), toFixed(y)}, 0});
  }
  const SplitResult split = splitContour(random);
  EXPECT_EQ(split.notSplit, 1u);
  ASSERT_EQ(split.pieces.size(), 1u);
  EXPECT_EQ(split.pieces[0].size(), random.size());
}

}  // namespace
}  // namespace plotvex::exact::script
