// Boxes found by where they lie: grids of cells four times larger level by
// level, each box listed in the finest grid where it covers few cells.
#pragma once

#include <cstdint>
#include <vector>

namespace plotvex::exact {

struct IndexBox {
  std::int64_t left = 0;
  std::int64_t bottom = 0;
  std::int64_t right = -1;
  std::int64_t top = -1;
};

class BoxLevels {
 public:
  explicit BoxLevels(std::vector<IndexBox> boxes);

  // The cell entries looked at by pairsOf so far: the work it did.
  std::uint64_t looks() const { return looks_; }

  // Calls visit(j) for the boxes j whose cells meet those of box i, each
  // once; over all i every pair of such boxes comes once, from the side of
  // the box listed in the finer grid (or the later one, in one grid). The
  // caller tests whether the two boxes truly meet.
  template <class Visit>
  void pairsOf(std::uint32_t i, const Visit& visit) {
    const std::uint32_t own = levelOf_[i];
    const std::uint32_t call = nextCall();
    for (std::uint32_t level = own; level < levels_.size(); ++level) {
      const Level& g = levels_[level];
      if (g.empty) continue;
      const Span s = spanOf(g, boxes_[i]);
      for (std::int64_t r = s.r0; r <= s.r1; ++r) {
        for (std::int64_t c = s.c0; c <= s.c1; ++c) {
          const std::size_t cell = static_cast<std::size_t>(r * g.columns + c);
          for (std::uint32_t k = g.starts[cell]; k < g.starts[cell + 1]; ++k) {
            const std::uint32_t j = g.items[k];
            ++looks_;
            if ((level == own && j >= i) || stamp_[j] == call) continue;
            stamp_[j] = call;
            visit(j);
          }
        }
      }
    }
  }

 private:
  struct Level {
    std::int64_t width = 1;  // of a cell
    std::int64_t height = 1;
    bool empty = true;
    std::int64_t columns = 1;
    std::int64_t rows = 1;
    std::vector<std::uint32_t> starts;  // per cell, into items; one more at the end
    std::vector<std::uint32_t> items;
  };
  struct Span {
    std::int64_t c0 = 0, r0 = 0, c1 = -1, r1 = -1;
  };

  Span spanOf(const Level& level, const IndexBox& box) const;
  // A number for each call of pairsOf, by which the boxes it has reported are marked.
  std::uint32_t nextCall();

  std::vector<IndexBox> boxes_;
  IndexBox whole_;
  std::vector<Level> levels_;
  std::vector<std::uint32_t> levelOf_;
  std::vector<std::uint32_t> stamp_;
  std::uint32_t calls_ = 0;
  std::uint64_t looks_ = 0;
};

}  // namespace plotvex::exact
