// Boxes found by where they lie, in grids of several sizes.
#include "exact/layers/box_levels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace plotvex::exact {

namespace {

// A box goes into the finest grid where it covers at most this many cells.
constexpr std::int64_t kMostCellsPerBox = 64;
// The finest grid has about as many cells as there are boxes, at most this
// many a side; each next grid's cells are this many times wider and higher.
constexpr std::int64_t kMostCellsPerAxis = 1024;
constexpr std::int64_t kGrowth = 4;
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

std::int64_t cellsFor(std::int64_t length, std::int64_t cell) {
  return std::max<std::int64_t>(1, (length + cell - 1) / cell);
}

}  // namespace

// Every box lies within the whole: the cells are found by whole divisions.
BoxLevels::Span BoxLevels::spanOf(const Level& level, const IndexBox& box) const {
  return {std::min((box.left - whole_.left) / level.width, level.columns - 1),
          std::min((box.bottom - whole_.bottom) / level.height, level.rows - 1),
          std::min((box.right - whole_.left) / level.width, level.columns - 1),
          std::min((box.top - whole_.bottom) / level.height, level.rows - 1)};
}

std::uint32_t BoxLevels::nextCall() {
  if (++calls_ == kNone) {
    std::fill(stamp_.begin(), stamp_.end(), kNone);
    calls_ = 0;
  }
  return calls_;
}

BoxLevels::BoxLevels(std::vector<IndexBox> given)
    : boxes_(std::move(given)), levelOf_(boxes_.size(), 0), stamp_(boxes_.size(), kNone) {
  const std::vector<IndexBox>& boxes = boxes_;
  if (boxes.empty()) return;
  whole_ = {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(),
            std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()};
  for (const IndexBox& b : boxes) {
    whole_.left = std::min(whole_.left, b.left);
    whole_.bottom = std::min(whole_.bottom, b.bottom);
    whole_.right = std::max(whole_.right, b.right);
    whole_.top = std::max(whole_.top, b.top);
  }
  const std::int64_t w = whole_.right - whole_.left + 1;
  const std::int64_t h = whole_.top - whole_.bottom + 1;
  const double n = static_cast<double>(boxes.size());
  const auto side = [](double v) {
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(v), 1, kMostCellsPerAxis);
  };
  // The finest grid, about as square as the whole lets its cells be.
  const double ratio = static_cast<double>(w) / static_cast<double>(h);
  Level finest;
  finest.width = std::max<std::int64_t>(1, w / side(std::sqrt(n * ratio)));
  finest.height = std::max<std::int64_t>(1, h / side(std::sqrt(n / ratio)));
  for (Level level = finest;; level.width *= kGrowth, level.height *= kGrowth) {
    level.columns = cellsFor(w, level.width);
    level.rows = cellsFor(h, level.height);
    levels_.push_back(level);
    if (level.columns == 1 && level.rows == 1) break;
  }
  for (std::uint32_t i = 0; i < boxes.size(); ++i) {
    std::uint32_t level = 0;
    while (level + 1 < levels_.size()) {
      const Span s = spanOf(levels_[level], boxes[i]);
      if ((s.c1 - s.c0 + 1) * (s.r1 - s.r0 + 1) <= kMostCellsPerBox) break;
      ++level;
    }
    levelOf_[i] = level;
  }
  std::vector<std::vector<std::uint32_t>> members(levels_.size());
  for (std::uint32_t i = 0; i < boxes.size(); ++i) members[levelOf_[i]].push_back(i);
  for (std::uint32_t l = 0; l < levels_.size(); ++l) {
    Level& g = levels_[l];
    if (members[l].empty()) continue;
    g.starts.assign(static_cast<std::size_t>(g.columns * g.rows) + 1, 0);
    const auto each = [&](auto&& put) {
      for (const std::uint32_t i : members[l]) {
        const Span s = spanOf(g, boxes[i]);
        for (std::int64_t r = s.r0; r <= s.r1; ++r) {
          for (std::int64_t c = s.c0; c <= s.c1; ++c) {
            put(static_cast<std::size_t>(r * g.columns + c), i);
          }
        }
      }
    };
    each([&](std::size_t cell, std::uint32_t) { ++g.starts[cell + 1]; });
    for (std::size_t k = 1; k < g.starts.size(); ++k) g.starts[k] += g.starts[k - 1];
    g.items.resize(g.starts.back());
    g.empty = false;
    std::vector<std::uint32_t> next(g.starts.begin(), g.starts.end() - 1);
    each([&](std::size_t cell, std::uint32_t i) { g.items[next[cell]++] = i; });
  }
}

}  // namespace plotvex::exact
