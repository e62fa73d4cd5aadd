// Boxes found by where they lie: every pair of boxes that meet comes once.
#include "exact/layers/box_levels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace plotvex::exact {
namespace {

bool meet(const IndexBox& a, const IndexBox& b) {
  return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

// Small boxes, long thin ones and a few over everything, placed by a fixed
// sequence of numbers.
std::vector<IndexBox> mixedBoxes() {
  std::vector<IndexBox> boxes;
  std::uint64_t state = 12345;
  const auto next = [&state](std::int64_t range) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::int64_t>((state >> 33) % static_cast<std::uint64_t>(range));
  };
  for (int k = 0; k < 3000; ++k) {
    const std::int64_t x = next(100000) - 20000, y = next(50000) + 7;
    std::int64_t w = next(300), h = next(300);
    if (k % 50 == 0) w = next(90000);  // a long one
    if (k % 77 == 0) h = next(50000);  // a tall one
    if (k % 1000 == 0) {               // one over everything
      boxes.push_back({-30000, -10, 90000, 60000});
      continue;
    }
    boxes.push_back({x, y, x + w, y + h});
  }
  return boxes;
}

TEST(BoxLevels, EveryPairOfBoxesThatMeetComesOnce) {
  const std::vector<IndexBox> boxes = mixedBoxes();
  BoxLevels levels(boxes);
  std::set<std::pair<std::uint32_t, std::uint32_t>> found;
  std::size_t reported = 0;
  for (std::uint32_t i = 0; i < boxes.size(); ++i) {
    levels.pairsOf(i, [&](std::uint32_t j) {
      EXPECT_NE(i, j);
      ++reported;
      if (meet(boxes[i], boxes[j])) found.insert({std::min(i, j), std::max(i, j)});
    });
  }
  std::set<std::pair<std::uint32_t, std::uint32_t>> meeting;
  for (std::uint32_t i = 0; i < boxes.size(); ++i) {
    for (std::uint32_t j = i + 1; j < boxes.size(); ++j) {
      if (meet(boxes[i], boxes[j])) meeting.insert({i, j});
    }
  }
  EXPECT_EQ(found, meeting);
  // No pair twice: the pairs reported that meet are as many as those found.
  std::size_t meetingReported = 0;
  for (std::uint32_t i = 0; i < boxes.size(); ++i) {
    levels.pairsOf(i, [&](std::uint32_t j) { meetingReported += meet(boxes[i], boxes[j]); });
  }
  EXPECT_EQ(meetingReported, meeting.size());
  // Far fewer than every pair are looked at.
  EXPECT_LT(reported, boxes.size() * boxes.size() / 20);
}

TEST(BoxLevels, OneBoxAndBoxesOfNoSize) {
  BoxLevels one({{5, 5, 5, 5}});
  int calls = 0;
  one.pairsOf(0, [&](std::uint32_t) { ++calls; });
  EXPECT_EQ(calls, 0);
  const std::vector<IndexBox> points{{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}};
  BoxLevels same(points);
  std::set<std::pair<std::uint32_t, std::uint32_t>> found;
  for (std::uint32_t i = 0; i < points.size(); ++i) {
    same.pairsOf(i, [&](std::uint32_t j) {
      if (meet(points[i], points[j])) found.insert({std::min(i, j), std::max(i, j)});
    });
  }
  EXPECT_EQ(found, (std::set<std::pair<std::uint32_t, std::uint32_t>>{{0, 1}}));
}

}  // namespace
}  // namespace plotvex::exact
