// The progress line's text: the share of the Gerber file read, never above 100%.
#include "core/progress.h"

#include <gtest/gtest.h>

namespace plotvex {
namespace {

TEST(Progress, ShareOfTheFileRead) {
  struct Row {
    std::uint64_t read, size;
    const char* text;
  };
  const Row rows[] = {
      {0, 1000, "  0% of BOARD.GBR"},
      {9, 1000, "  0% of BOARD.GBR"},
      {370, 1000, " 37% of BOARD.GBR"},
      {999, 1000, " 99% of BOARD.GBR"},
      {1000, 1000, "100% of BOARD.GBR"},
      // A file that grows while it is read stays at 100%.
      {5000, 1000, "100% of BOARD.GBR"},
      // 1 GB files: the product of bytes and 100 stays far inside 64 bits.
      {(1ull << 30) / 2, 1ull << 30, " 50% of BOARD.GBR"},
  };
  for (const Row& row : rows) EXPECT_EQ(progressText(row.read, row.size, "BOARD.GBR"), row.text);
}

}  // namespace
}  // namespace plotvex
