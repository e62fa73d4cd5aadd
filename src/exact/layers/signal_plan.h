// Copper under signals: the copper of a named net goes out at once, unnamed
// copper waits until the end of the file for the piece it falls into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "exact/layers/copper_pieces.h"
#include "exact/shapes/objects.h"

namespace plotvex::exact {

class SignalPlan {
 public:
  using Send = std::function<void(const Object& object, const CopperSignal& signal)>;

  // `keptBytesLimit`: the memory the kept copper may take, about; past it
  // the pieces are given up (see overLimit()).
  SignalPlan(Send send, std::size_t keptBytesLimit);

  // Drill holes to look for in the copper when its pieces are found, and
  // what to do once they are, before the copper that waited goes out.
  // `probes` outlives the plan.
  void probe(std::span<const Probe> probes, std::function<void()> solved) {
    probes_ = probes;
    solved_ = std::move(solved);
  }

  // A dark object of copper as it lies on the signal layer `layer`.
  void take(const Object& object, int layer);
  // The end of the file: finds the pieces and sends the copper that waited,
  // in the order it came.
  void finish();
  // The reading stops short: what waits goes out now as piece 0, as past
  // the limit.
  void giveUp() {
    if (!overLimit_) giveUpPieces();
  }

  // More copper than the limit: from there on every unnamed object went out
  // at once as piece 0 (which then touches other signals), and the nets'
  // pieces are not known.
  bool overLimit() const { return overLimit_; }
  const CopperPieces& pieces() const { return *pieces_; }
  std::size_t keptBytes() const { return keptBytes_ + pieces_->keptBytes(); }

 private:
  void giveUpPieces();

  Send send_;
  std::size_t keptBytesLimit_;
  std::size_t keptBytes_ = 0;
  bool overLimit_ = false;
  std::unique_ptr<CopperPieces> pieces_;
  std::vector<std::pair<std::uint32_t, Object>> waiting_;
  std::span<const Probe> probes_;
  std::function<void()> solved_;
};

}  // namespace plotvex::exact
