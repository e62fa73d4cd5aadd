// The vias of a board join its copper across the layers: the first reading
// hands over each file's pieces and what the holes meet, the second names
// the unnamed pieces as the whole board joined them.
#include "exact/run/via_signals.h"

#include <gtest/gtest.h>

#include <string>

#include "exact/eagle/signal_names.h"

namespace plotvex {
namespace {

constexpr int kTop = 1;
constexpr int kBottom = 16;

exact::Drill hole(double x, double y) {
  exact::Drill drill;
  drill.at = {x, y};
  drill.diameter = 0.4;
  return drill;
}

struct Named {
  std::string signal;
  bool joined = false;
};

Named pieceSignal(ViaSignals& vias, std::size_t file, std::uint32_t piece,
                  exact::script::SignalNames& names) {
  Named named;
  named.signal = vias.pieceSignal(file, piece, names, named.joined);
  return named;
}

// A bottom track joins two top pads through two vias: one signal, named for
// the first of them, and no via meets two signals; a pad no via meets
// between them in the file takes the next name.
TEST(ViaSignals, JoinsUnnamedPiecesOfAllLayersIntoOneSignal) {
  ViaSignals vias;
  vias.addHole(hole(5, 5));
  vias.addHole(hole(15, 5));
  vias.addHole(hole(25, 25));
  vias.beginFile(3, "top");
  const std::uint32_t left = vias.addUnnamedPiece(10);
  vias.addUnnamedPiece(11);
  const std::uint32_t right = vias.addUnnamedPiece(12);
  vias.addHit(0, left, kTop, 0);
  vias.addHit(1, right, kTop, 2);
  vias.beginFile(7, "bottom");
  const std::uint32_t track = vias.addUnnamedPiece(20);
  vias.addHit(0, track, kBottom, 0);
  vias.addHit(1, track, kBottom, 0);
  vias.join();

  exact::script::SignalNames names;
  const Named first = pieceSignal(vias, 3, 0, names);
  const Named alone = pieceSignal(vias, 3, 1, names);
  const Named last = pieceSignal(vias, 3, 2, names);
  const Named below = pieceSignal(vias, 7, 0, names);
  EXPECT_EQ(first.signal, "P$1");
  EXPECT_FALSE(first.joined);
  EXPECT_EQ(alone.signal, "P$2");
  EXPECT_FALSE(alone.joined);
  EXPECT_EQ(last.signal, "P$1");
  EXPECT_TRUE(last.joined);
  EXPECT_EQ(below.signal, "P$1");
  EXPECT_TRUE(below.joined);

  vias.finish(names);
  EXPECT_EQ(vias.signalOf(0), "P$1");
  EXPECT_EQ(vias.signalOf(1), "P$1");
  EXPECT_EQ(vias.otherSignal(0), "");
  EXPECT_EQ(vias.otherSignal(1), "");
  EXPECT_EQ(vias.signalOf(2), "");  // meets no copper: the drill writing names it
  EXPECT_EQ(names.nextPiece(), "P$3");
}

// A net takes the unnamed copper it reaches through the vias, also from a
// layer read after it, also two vias away.
TEST(ViaSignals, NetTakesTheUnnamedCopperItReachesFromAnyLayer) {
  ViaSignals vias;
  vias.addHole(hole(5, 5));
  vias.addHole(hole(15, 5));
  exact::script::SignalNames names;
  vias.beginFile(0, "top");
  const std::uint32_t pad = vias.addUnnamedPiece(10);
  vias.addHit(1, pad, kTop, 0);
  vias.beginFile(1, "inner");
  const std::uint32_t track = vias.addUnnamedPiece(30);
  vias.addHit(0, track, 2, 0);
  vias.addHit(1, track, 2, 0);
  vias.beginFile(2, "bottom");
  const std::uint32_t vcc = vias.addNetPiece(names.forNet("VCC"), 40);
  vias.addHit(0, vcc, kBottom, 1);
  vias.join();

  const Named top = pieceSignal(vias, 0, 0, names);
  const Named inner = pieceSignal(vias, 1, 0, names);
  EXPECT_EQ(top.signal, "VCC");
  EXPECT_TRUE(top.joined);
  EXPECT_EQ(inner.signal, "VCC");
  vias.finish(names);
  EXPECT_EQ(vias.signalOf(0), "VCC");
  EXPECT_EQ(vias.signalOf(1), "VCC");
  EXPECT_EQ(vias.otherSignal(0), "");
  EXPECT_EQ(vias.netsLine(), "the layers joined by the vias: nets: 1 named, 1 connected");
  EXPECT_EQ(names.nextPiece(), "P$1");
}

// Unnamed copper that reaches two nets takes the first: the lower layer,
// then on one layer the net its file named first. The via of the other net
// meets two signals and is told so.
TEST(ViaSignals, CopperReachingTwoNetsTakesTheFirst) {
  struct Case {
    int layerA;
    std::uint32_t orderA;
    int layerB;
    std::uint32_t orderB;
    const char* expected;
  };
  const Case cases[] = {
      {kTop, 2, kBottom, 1, "A"},
      {kBottom, 1, kTop, 2, "B"},
      {kTop, 1, kTop, 2, "A"},
      {kTop, 2, kTop, 1, "B"},
  };
  for (const Case& c : cases) {
    ViaSignals vias;
    vias.addHole(hole(5, 5));
    vias.addHole(hole(15, 5));
    exact::script::SignalNames names;
    vias.beginFile(0, "nets");
    const std::uint32_t a = vias.addNetPiece(names.forNet("A"), 1);
    const std::uint32_t b = vias.addNetPiece(names.forNet("B"), 2);
    vias.addHit(0, a, c.layerA, c.orderA);
    vias.addHit(1, b, c.layerB, c.orderB);
    vias.beginFile(1, "unnamed");
    const std::uint32_t piece = vias.addUnnamedPiece(5);
    vias.addHit(0, piece, 3, 0);
    vias.addHit(1, piece, 3, 0);
    vias.join();
    const std::string expected = c.expected;
    const std::string other = expected == "A" ? "B" : "A";
    EXPECT_EQ(pieceSignal(vias, 1, 0, names).signal, expected);
    vias.finish(names);
    const std::uint32_t own = expected == "A" ? 0 : 1;
    EXPECT_EQ(vias.signalOf(own), expected);
    EXPECT_EQ(vias.otherSignal(own), "");
    EXPECT_EQ(vias.signalOf(1 - own), other);
    EXPECT_EQ(vias.otherSignal(1 - own), expected);
  }
}

// A file the first reading never saw (it stopped short) has pieces of its
// own names.
TEST(ViaSignals, PieceOfAFileNotSurveyedTakesTheNextName) {
  ViaSignals vias;
  vias.addHole(hole(5, 5));
  vias.join();
  exact::script::SignalNames names;
  const Named named = pieceSignal(vias, 4, 0, names);
  EXPECT_EQ(named.signal, "P$1");
  EXPECT_FALSE(named.joined);
  vias.finish(names);
  EXPECT_EQ(vias.signalOf(0), "");
}

}  // namespace
}  // namespace plotvex
