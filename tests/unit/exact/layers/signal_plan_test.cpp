// Copper under signals: named copper at once, unnamed copper once its piece is known.
#include "exact/layers/signal_plan.h"

#include <gtest/gtest.h>

#include <vector>

namespace plotvex::exact {
namespace {

constexpr int kTop = 1;

Object pad(double x, NetId net = kNoNet, std::uint64_t line = 0) {
  Object o;
  o.shape = Disc{{x, 0}, 1};
  o.net = net;
  o.line = line;
  return o;
}

struct Sent {
  std::uint64_t line;
  CopperSignal signal;
  bool operator==(const Sent&) const = default;
};

TEST(SignalPlan, NamedCopperGoesAtOnceAndUnnamedCopperAtTheEndInItsOrder) {
  std::vector<Sent> sent;
  SignalPlan plan([&](const Object& o, const CopperSignal& s) { sent.push_back({o.line, s}); }, 0);
  plan.take(pad(10, kNoNet, 1), kTop);   // alone: piece 0
  plan.take(pad(0, 1, 2), kTop);         // net 1
  plan.take(pad(0.5, kNoNet, 3), kTop);  // on net 1's pad
  plan.take(pad(20, kNoNet, 4), kTop);   // alone: piece 1
  EXPECT_EQ(sent, (std::vector<Sent>{{2, {1, 0}}}));
  plan.finish();
  EXPECT_EQ(sent,
            (std::vector<Sent>{{2, {1, 0}}, {1, {kNoNet, 0}}, {3, {1, 0}}, {4, {kNoNet, 1}}}));
  EXPECT_FALSE(plan.overLimit());
  EXPECT_EQ(plan.pieces().nets().size(), 1u);
}

TEST(SignalPlan, PastItsMemoryLimitUnnamedCopperGoesAsOnePieceAtOnce) {
  std::vector<Sent> sent;
  constexpr std::size_t kLimit = 2000;
  SignalPlan plan(
      [&](const Object& o, const CopperSignal& s) {
        sent.push_back({o.line, s});
      },
      kLimit);
  std::uint64_t line = 0;
  while (!plan.overLimit()) {
    ++line;
    plan.take(pad(static_cast<double>(line) * 10, kNoNet, line), kTop);
  }
  // Everything taken so far went out as piece 0 when the limit came.
  ASSERT_EQ(sent.size(), line);
  for (const Sent& s : sent) EXPECT_EQ(s.signal, (CopperSignal{kNoNet, 0}));
  plan.take(pad(-10, kNoNet, 100), kTop);
  plan.take(pad(-20, 2, 101), kTop);
  EXPECT_EQ(sent.back(), (Sent{101, {2, 0}}));
  EXPECT_EQ(sent[sent.size() - 2], (Sent{100, {kNoNet, 0}}));
  plan.finish();
  EXPECT_EQ(sent.size(), line + 2);
  EXPECT_TRUE(plan.pieces().nets().empty());
}

}  // namespace
}  // namespace plotvex::exact
