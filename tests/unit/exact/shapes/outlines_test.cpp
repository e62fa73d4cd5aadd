// Outlines: hulls of swept rectangles, stroke bodies, ring pieces and outlines moved inward.
#include "exact/shapes/outlines.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plotvex::exact::script {
namespace {

void expectCorners(const Outline& got, const Outline& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << "corner " << i;
    EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << "corner " << i;
  }
}

TEST(ShapeOutlines, DiagonalRectangleDrawIsASixCornerHull) {
  const Pen pen{Pen::Kind::rectangle, 2, 2, 0};
  expectCorners(sweptRectangle({0, 0}, {10, 10}, pen),
                {{-1, -1}, {1, -1}, {11, 9}, {11, 11}, {9, 11}, {-1, 1}});
}

TEST(ShapeOutlines, TurnedPenTurnsWithItsRotation) {
  const Pen pen{Pen::Kind::rectangle, 2, 0.5, 90};
  const Outline hull = sweptRectangle({0, 0}, {4, 0}, pen);
  EXPECT_NEAR(signedArea(hull), 4.5 * 2, 1e-9);  // 0.5 wide, 2 high, moved 4
}

TEST(ShapeOutlines, RectangleAlongAnArcStaysWithinTheErrorOfTheTrueSweep) {
  const Pen pen{Pen::Kind::rectangle, 1, 1, 0};
  const Segment quarter{{0, 10}, 90, {0, 0}};
  const auto steps = sweptRectangleAlongArc({10, 0}, quarter, pen, 0.001);
  // A chord error of 0.001 on radius 10 needs steps of at most 1.62 degrees.
  EXPECT_GE(steps.size(), 56u);
  EXPECT_LE(steps.size(), 60u);
  EXPECT_NEAR(steps.back()[0].x, -0.5, 1e-9);  // the last step ends on the pen at (0 10)
}

TEST(ShapeOutlines, StrokeBodyIsTheRectangleBetweenTheEndCentres) {
  expectCorners(strokeBody({0, 0}, {0, 5}, 2), {{1, 0}, {1, 5}, {-1, 5}, {-1, 0}});
  EXPECT_TRUE(strokeBody({1, 1}, {1, 1}, 2).empty());
}

TEST(ShapeOutlines, RingPiecesAreAtMostAQuarterTurn) {
  const auto pieces = annularPieces({0, 0}, 1, 2, 0, -200);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_NEAR(pieces[0].segments[0].sweepDegrees, -200.0 / 3, 1e-9);
  EXPECT_NEAR(pieces[2].segments[0].to.x, 2 * std::cos(-200 * M_PI / 180), 1e-9);
  // Without an inner radius a piece is a pie slice: arc, to the centre, back.
  const auto pie = annularPieces({0, 0}, 0, 2, 0, 45);
  ASSERT_EQ(pie.size(), 1u);
  EXPECT_EQ(pie[0].segments.size(), 3u);
}

TEST(ShapeOutlines, RingOfASweepBeyondATurnOrOfNoNumberTakesBoundedPieces) {
  // The count is bounded before it becomes an int: a full turn's 4 pieces
  // at most, and 1 for a sweep that is not a number.
  EXPECT_EQ(annularPieces({0, 0}, 1, 2, 0, 1e300).size(), 4u);
  EXPECT_EQ(annularPieces({0, 0}, 1, 2, 0, -1e300).size(), 4u);
  EXPECT_EQ(annularPieces({0, 0}, 1, 2, 0, std::nan("")).size(), 1u);
  EXPECT_EQ(annularPieces({0, 0}, 1, 2, 0, 360).size(), 4u);
}

TEST(ShapeOutlines, InsetMovesEverySideInwardWhicheverWayTheCornersRun) {
  const Outline square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  expectCorners(insetOutline(square, 0.5), {{0.5, 0.5}, {3.5, 0.5}, {3.5, 3.5}, {0.5, 3.5}});
  const Outline clockwise{{0, 0}, {0, 4}, {4, 4}, {4, 0}};
  expectCorners(insetOutline(clockwise, 0.5), {{0.5, 0.5}, {0.5, 3.5}, {3.5, 3.5}, {3.5, 0.5}});
}

TEST(ShapeOutlines, InsetOfAnInwardCornerMovesItOutward) {
  // An L: the corner at (2 2) turns right and moves away from the inside.
  const Outline ell{{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
  const Outline moved = insetOutline(ell, 0.1);
  EXPECT_NEAR(moved[3].x, 1.9, 1e-9);
  EXPECT_NEAR(moved[3].y, 1.9, 1e-9);
}

TEST(ShapeOutlines, SharpSpikeMovesNoFartherThanTheDistance) {
  const Outline spike{{0, 0}, {100, 0.001}, {0, 0.002}};
  const Outline moved = insetOutline(spike, 0.01);
  EXPECT_LE(std::hypot(moved[1].x - 100, moved[1].y - 0.001), 0.01 + 1e-12);
}

}  // namespace
}  // namespace plotvex::exact::script
