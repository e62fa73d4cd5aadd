// Clear polarity as EAGLE cannot draw it: the clear shapes of a file cut out
// of the dark shapes drawn before them, what is left drawn dark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "exact/shapes/objects.h"
#include "exact/shapes/shape_rings.h"

namespace plotvex::exact {

struct ClearCutCounts {
  std::uint64_t clearObjects = 0;  // clear shapes cut out
  std::uint64_t darkCut = 0;       // dark objects a clear shape took a part of
  std::uint64_t pieces = 0;        // the polygons left of them
};

// The whole image is kept (dark and clear shapes alike, on both target
// layers, since a clear flash erases a draw under it) until finish(), which
// cuts and sends the objects in the order they came: a dark object that no
// clear shape touches is sent as it is, one that a clear shape touches as
// the pieces left of it, each an Area of one contour without holes; clear
// objects are not sent.
// The work the cut may do, all its cuts and joins together, each count
// without limit at 0: the corners it hands the polygon engine and gets
// back, the meetings of two edges the engine finds, and the pairs of edges
// it looks at to find them. Far more than a real board asks for (of the
// real files here the most are 44 thousand corners, 23 thousand meetings
// and a million pairs; ten thousand pads on a plane, each with its
// clearance, take a few million corners), and reached in a second or two
// by a file that draws shapes over each other to no end, or long edges
// across each other again and again.
struct CutLimits {
  std::uint64_t corners = 30'000'000;
  std::uint64_t meetings = 1'000'000;
  std::uint64_t pairs = 200'000'000;
};

// The limits in proportion to an object limit: the ones above where it is
// `usualObjects`, none where it is 0, so that the option that lets a file
// draw more lets it cut more, and a short run (the fuzzer's) stays short.
CutLimits cutLimitsFor(std::uint64_t mostObjects, std::uint64_t usualObjects);

class ClearCutter {
 public:
  // `keptBytesLimit`: the memory the kept shapes may take, about; past it
  // take() returns false and keeps nothing more. Past one of the `limits`
  // finish() throws LimitReached before it sends anything.
  ClearCutter(std::function<void(const Object&)> send, std::size_t keptBytesLimit,
              CutLimits limits = {});
  ~ClearCutter();
  ClearCutter(const ClearCutter&) = delete;
  ClearCutter& operator=(const ClearCutter&) = delete;

  bool take(const Object& object);
  // A negative image: a dark area over the extent of everything drawn lies
  // under the first object.
  void setNegative(bool negative) { negative_ = negative; }
  void finish(const RingGrid& grid);

  const ClearCutCounts& counts() const { return counts_; }
  std::size_t keptBytes() const { return keptBytes_; }

 private:
  std::function<void(const Object&)> send_;
  std::size_t keptBytesLimit_;
  CutLimits limits_;
  std::size_t keptBytes_ = 0;
  std::size_t heapBytes_ = 0;
  bool negative_ = false;
  std::vector<Object> objects_;
  ClearCutCounts counts_;
};

// About the memory an object takes while it is kept.
std::size_t keptSize(const Object& object);

}  // namespace plotvex::exact
