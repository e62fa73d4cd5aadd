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
// Far more than a real board asks for (the largest real files here take
// some ten thousand corners; ten thousand pads on a plane, each with its
// clearance, a few million), and reached in some seconds, with some hundred
// megabytes of pieces kept, by a file that draws shapes over each other to
// no end.
constexpr std::uint64_t kCutWorkLimit = 30'000'000;

class ClearCutter {
 public:
  // `keptBytesLimit`: the memory the kept shapes may take, about; past it
  // take() returns false and keeps nothing more. `workLimit`: the corners
  // the cut may hand the polygon engine and get back, all its cuts and
  // joins together (0: no limit); past it finish() throws LimitReached
  // before it sends anything.
  ClearCutter(std::function<void(const Object&)> send, std::size_t keptBytesLimit,
              std::uint64_t workLimit = kCutWorkLimit);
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
  std::uint64_t workLimit_;
  std::size_t keptBytes_ = 0;
  std::size_t heapBytes_ = 0;
  bool negative_ = false;
  std::vector<Object> objects_;
  ClearCutCounts counts_;
};

// About the memory an object takes while it is kept.
std::size_t keptSize(const Object& object);

}  // namespace plotvex::exact
