// The image's extent and where %IJ moves it: each kind of shape's reach, each way of justifying.
#include <gtest/gtest.h>

#include <string>

#include "exact/gerber/image_commands.h"
#include "exact/shapes/extent.h"

namespace plotvex::exact {
namespace {

TEST(ImageExtent, ReachesAsFarAsEachShapeDraws) {
  Extent e;
  EXPECT_TRUE(e.empty());
  extend(e, Disc{{1, 1}, 2});
  extend(e, Box{{5, 0}, 2, 4, 90});
  // A quarter arc about (0 0) from (0 -3) to (3 0) drawn with a pen of 1
  // reaches to its outermost point (2.12 -2.12) and half the pen beyond.
  extend(e, Stroke{Path{{0, -3}, {Segment{{3, 0}, 90, {0, 0}}}}, Pen{Pen::Kind::circle, 1, 0, 0}});
  EXPECT_NEAR(e.left, -0.5, 1e-9);
  EXPECT_NEAR(e.right, 7, 1e-9);
  EXPECT_NEAR(e.bottom, -3.5, 1e-9);
  EXPECT_NEAR(e.top, 2, 1e-9);
}

TEST(ImageExtent, JustificationPlacesTheBox) {
  Extent box;
  extend(box,
         Area{{Path{{-2, -1},
                    {Segment{{4, -1}, 0, {}}, Segment{{4, 3}, 0, {}}, Segment{{-2, -1}, 0, {}}}}}});
  struct Case {
    std::string text;
    Point shift;  // the box runs from (-2 -1) to (4 3); offsets are read at 10 mm a unit
  };
  const Case cases[] = {
      {"B.5", {2, 6}},  // A left out: the left edge on 0
      {"ALBL", {2, 1}},
      {"ACBC", {-1, -1}},
      {"A.1BC", {3, -1}},
  };
  for (const Case& c : cases) {
    Justification j;
    EXPECT_EQ(readImageJustify(c.text, 10, j), "") << c.text;
    const Point shift = justifiedShift(box, j);
    EXPECT_NEAR(shift.x, c.shift.x, 1e-9) << c.text;
    EXPECT_NEAR(shift.y, c.shift.y, 1e-9) << c.text;
  }
  Justification j;
  EXPECT_NE(readImageJustify("AX", 1, j), "");
  EXPECT_NE(readImageJustify("C", 1, j), "");
  EXPECT_EQ(justifiedShift(Extent{}, j).x, 0);
}

}  // namespace
}  // namespace plotvex::exact
