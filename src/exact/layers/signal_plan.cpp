// Copper under signals: named copper at once, unnamed copper once its piece is known.
#include "exact/layers/signal_plan.h"

#include "exact/layers/clear_cut.h"

namespace plotvex::exact {

// Sends copper of a named net on as it comes and holds unnamed objects, each with its number in
// the pieces, until finish() has solved what they touch. Once the kept bytes pass the limit, the
// held objects go out as piece 0 and later copper skips the pieces altogether.
SignalPlan::SignalPlan(Send send, std::size_t keptBytesLimit)
    : send_(std::move(send)),
      keptBytesLimit_(keptBytesLimit),
      pieces_(std::make_unique<CopperPieces>()) {}

void SignalPlan::take(const Object& object, int layer) {
  if (overLimit_) {
    send_(object, object.net != kNoNet ? CopperSignal{object.net, 0} : CopperSignal{});
    return;
  }
  // Read before add(), because objects are numbered from 0 in the order added; finish() asks
  // signalOf() for this number.
  const std::uint32_t index = pieces_->objects();
  pieces_->add(object, layer);
  if (object.net != kNoNet) {
    send_(object, CopperSignal{object.net, 0});
  } else {
    keptBytes_ += keptSize(object);
    waiting_.emplace_back(index, object);
  }
  if (keptBytesLimit_ != 0 && keptBytes() > keptBytesLimit_) giveUpPieces();
}

void SignalPlan::giveUpPieces() {
  overLimit_ = true;
  for (const auto& [index, object] : waiting_) send_(object, CopperSignal{});
  waiting_.clear();
  waiting_.shrink_to_fit();
  keptBytes_ = 0;
  pieces_ = std::make_unique<CopperPieces>();
}

void SignalPlan::finish() {
  if (overLimit_) return;
  pieces_->solve(probes_);
  if (solved_) solved_();
  for (const auto& [index, object] : waiting_) send_(object, pieces_->signalOf(index));
  waiting_.clear();
  waiting_.shrink_to_fit();
  keptBytes_ = 0;
}

}  // namespace plotvex::exact
