// The connected pieces of copper: shapes that touch or overlap are one
// piece, unnamed copper joins the net it touches, and nets report their pieces.
#include "exact/layers/copper_pieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace plotvex::exact {
namespace {

// Checks how CopperPieces sorts copper into pieces, on small boards whose answer can be worked out
// by hand. The helpers build one object each; a test adds the objects with their layers, calls
// solve once, and only then reads signals, nets, joins and probe hits. An object is known by its
// place in the order of adding, so moving an add changes the indices and piece numbers expected.
// Unnamed pieces are numbered over the whole board, the pieces of a net within that net. Lengths
// are millimetres and angles degrees.
constexpr int kTop = 1;
constexpr int kBottom = 16;

Object with(Shape shape, NetId net = kNoNet, std::uint64_t line = 0) {
  Object o;
  o.shape = std::move(shape);
  o.net = net;
  o.line = line;
  return o;
}

Object disc(double x, double y, double diameter, NetId net = kNoNet) {
  // Disc takes a diameter, so disc(0, 0, 1) reaches 0.5 from its centre.
  return with(Disc{{x, y}, diameter}, net);
}

Object track(std::vector<Point> points, double width, NetId net = kNoNet) {
  Stroke s;
  s.pen = {Pen::Kind::circle, width, 0, 0};
  // Needs at least one point; a single point gives a path without segments.
  s.path.start = points.front();
  // A segment holds its end but not its start, which is the end of the one before; a sweep of 0
  // makes it straight.
  for (std::size_t i = 1; i < points.size(); ++i) s.path.segments.push_back({points[i], 0, {}});
  return with(s, net);
}

Path polygonPath(std::vector<Point> corners) {
  Path p{corners.front(), {}};
  for (std::size_t i = 1; i < corners.size(); ++i) p.segments.push_back({corners[i], 0, {}});
  // Closes the contour, so a caller need not repeat the first corner.
  p.segments.push_back({corners.front(), 0, {}});
  return p;
}

Object region(std::vector<std::vector<Point>> contours, NetId net = kNoNet) {
  Area a;
  // Each inner list becomes one contour, so two lists apart from each other give one object with
  // two islands.
  for (const auto& c : contours) a.contours.push_back(polygonPath(c));
  return with(a, net);
}

Object square(double x0, double y0, double x1, double y1, NetId net = kNoNet) {
  return region({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}, net);
}

// A regular polygon of many corners: found in by its own index.
Object manyCorners(double cx, double cy, double r, int corners, NetId net = kNoNet) {
  std::vector<Point> points;
  for (int k = 0; k < corners; ++k) {
    const double a = 2 * std::numbers::pi * k / corners;
    // The first corner is at angle 0, so the polygon of radius 10 about the origin has a corner at
    // (10, 0).
    points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return region({points}, net);
}

// An object without a layer goes on top, so only the case about two layers has to name them.
struct Placed {
  Object object;
  int layer = kTop;
};

// The piece of each object (all unnamed): equal numbers, one piece.
std::vector<std::uint32_t> piecesOf(const std::vector<Placed>& objects) {
  CopperPieces pieces;
  for (const Placed& p : objects) pieces.add(p.object, p.layer);
  pieces.solve();
  std::vector<std::uint32_t> out;
  for (std::uint32_t i = 0; i < objects.size(); ++i) {
    // Objects are numbered by the order of the adds above, so i means the same object in both
    // lists.
    const CopperSignal s = pieces.signalOf(i);
    // Each net counts its own pieces, so piece numbers can be compared across objects only while
    // none has a net.
    EXPECT_EQ(s.net, kNoNet);
    out.push_back(s.piece);
  }
  return out;
}

struct PieceCase {
  const char* what;
  std::vector<Placed> objects;
  std::vector<std::uint32_t> pieces;
};

TEST(CopperPieces, ShapesThatTouchOrOverlapAreOnePiece) {
  // Handed to disc as its diameter, so these pads reach 0.25 from their centre. The pad at 10.3
  // starts at 10.05, clear of the square that ends at 10; the one at 10.25 starts right on the
  // edge.
  const double r = 0.5;
  // Outer diameter 4 and hole diameter 2, so the copper lies from 1 to 2 off the centre. The pad
  // at 1.5 covers 1.25 to 1.75 and is on it; the pad in the middle ends at 0.25.
  const Object ring = with(Ring{{0, 0}, 4, 2});
  // Discs of diameter 1 touch with centres 1 apart: at 1.00005 the gap of 0.05 micrometres still
  // counts as touching, at 1.001 it does not. The turned box meets the square pen only by a
  // corner: (0.95, 0.25) lies just inside the box's side y = x - 0.707, which a round pen of 0.5
  // would not reach. The upright obround ends at y 1.5, and the disc above it starts at 1.4.
  const std::vector<PieceCase> cases{
      {"two discs overlapping", {{disc(0, 0, 1)}, {disc(0.9, 0, 1)}}, {0, 0}},
      {"two discs apart", {{disc(0, 0, 1)}, {disc(1.1, 0, 1)}}, {0, 1}},
      {"two discs that just touch", {{disc(0, 0, 1)}, {disc(1, 0, 1)}}, {0, 0}},
      {"closer than a tenth of a micrometre is touching",
       {{disc(0, 0, 1)}, {disc(1.00005, 0, 1)}},
       {0, 0}},
      {"a micrometre apart is apart", {{disc(0, 0, 1)}, {disc(1.001, 0, 1)}}, {0, 1}},
      {"a track ending on a pad", {{disc(0, 0, 1)}, {track({{0, 0}, {5, 0}}, 0.2)}}, {0, 0}},
      {"a track ending short of a pad",
       {{disc(0, 0, 1)}, {track({{0.7, 0}, {5, 0}}, 0.2)}},
       {0, 1}},
      {"two tracks crossing far from their ends",
       {{track({{-5, 0}, {5, 0}}, 0)}, {track({{0, -5}, {0, 5}}, 0)}},
       {0, 0}},
      {"a hairline track ending on a hairline track",
       {{track({{-5, 0}, {5, 0}}, 0)}, {track({{0, 0}, {0, 5}}, 0)}},
       {0, 0}},
      {"a pad wholly inside a region", {{square(0, 0, 10, 10)}, {disc(5, 5, r)}}, {0, 0}},
      {"a pad just outside a region", {{square(0, 0, 10, 10)}, {disc(10.3, 5, r)}}, {0, 1}},
      {"a pad touching a region's edge", {{square(0, 0, 10, 10)}, {disc(10.25, 5, r)}}, {0, 0}},
      {"a region wholly inside another", {{square(0, 0, 10, 10)}, {square(4, 4, 6, 6)}}, {0, 0}},
      {"a pad in the hole of a ring", {{ring}, {disc(0, 0, r)}}, {0, 1}},
      {"a pad on the ring itself", {{ring}, {disc(1.5, 0, r)}}, {0, 0}},
      {"a pad inside a region of many corners",
       {{manyCorners(0, 0, 10, 200)}, {disc(3, -2, r)}},
       {0, 0}},
      {"a track across the edge of a region of many corners",
       {{manyCorners(0, 0, 10, 200)}, {track({{9, 0}, {20, 0}}, 0.1)}},
       {0, 0}},
      {"a pad outside a region of many corners",
       {{manyCorners(0, 0, 10, 200)}, {disc(10.5, 0, r)}},
       {0, 1}},
      {"the same shapes on two layers never touch",
       {{disc(0, 0, 1), kTop}, {disc(0, 0, 1), kBottom}},
       {0, 1}},
      {"a chain joins its ends",
       {{disc(0, 0, 1)},
        {disc(10, 0, 1)},
        {track({{0, 0}, {4, 0}}, 0.2)},
        {track({{4, 0}, {10, 0}}, 0.2)}},
       {0, 0, 0, 0}},
      {"pieces are numbered by their first object",
       {{disc(20, 0, 1)}, {disc(0, 0, 1)}, {disc(20.5, 0, 1)}, {disc(40, 0, 1)}},
       {0, 1, 0, 2}},
      {"an unnamed region of two islands is one piece, written under one name",
       {{region({{{0, 0}, {1, 0}, {1, 1}}, {{5, 0}, {6, 0}, {6, 1}}})}, {disc(20, 0, 1)}},
       {0, 1}},
      {"a rectangle flash and a rectangle pen",
       {{with(Box{{0, 0}, 2, 1, 45})},
        {with(Stroke{{{1.2, 0}, {{{5, 0}, 0, {}}}}, {Pen::Kind::rectangle, 0.5, 0.5, 0}})}},
       {0, 0}},
      {"an obround reaches its round end",
       {{with(Obround{{0, 0}, 3, 1, 90})}, {disc(0, 1.9, 1)}},
       {0, 0}},
  };
  for (const PieceCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Compares the numbers themselves, so a right grouping with the wrong numbering fails too.
    EXPECT_EQ(piecesOf(c.objects), c.pieces);
  }
}

TEST(CopperPieces, AnArcTouchesWhatLiesOnItsCurveNotWhatLiesOnItsChord) {
  // A half circle of radius 5 about the origin, from (5 0) to (-5 0)
  // through (0 5), drawn 0.2 wide.
  Stroke arc;
  arc.pen = {Pen::Kind::circle, 0.2, 0, 0};
  // The segment gives end, sweep and centre; a positive sweep turns counter-clockwise.
  arc.path = {{5, 0}, {{{-5, 0}, 180, {0, 0}}}};
  // The disc starts at 5.5 - 0.4 = 5.1, exactly the outer edge of the stroke, 5 + 0.1.
  EXPECT_EQ(piecesOf({{with(arc)}, {disc(0, 5.5, 0.8)}}), (std::vector<std::uint32_t>{0, 0}));
  // The disc starts at 0.1, where a straight stroke between the same ends would have its edge, so
  // an arc treated as its chord would give one piece here.
  EXPECT_EQ(piecesOf({{with(arc)}, {disc(0, 0.5, 0.8)}}), (std::vector<std::uint32_t>{0, 1}));
  // Starts at 5.2, a gap of 0.1 from the stroke.
  EXPECT_EQ(piecesOf({{with(arc)}, {disc(0, 5.6, 0.8)}}), (std::vector<std::uint32_t>{0, 1}));
}

TEST(CopperPieces, NetsCountTheirPiecesAndUnnamedCopperJoinsTheNetItTouches) {
  constexpr NetId a = 1, b = 2;
  CopperPieces pieces;
  const std::vector<Object> objects{
      disc(0, 0, 1, a),                   // 0: a, the first piece of a
      disc(10, 0, 1, a),                  // 1: a, apart for now
      track({{0, 0}, {10, 0}}, 0.2),      // 2: unnamed, joins both pads of a
      disc(30, 0, 1, a),                  // 3: a, a piece of its own
      disc(0, 20, 1, b),                  // 4: b
      track({{0, 20}, {5, 20}}, 0.2),     // 5: unnamed, joins b
      disc(50, 0, 1),                     // 6: unnamed alone: piece 0
      track({{30, 0}, {40, 0}}, 0.2, b),  // 7: b, touching a's pad 3: nets never join
      disc(60, 0, 1),                     // 8: unnamed alone: piece 1
      disc(60.5, 0, 1),                   // 9: with 8
  };
  for (const Object& o : objects) pieces.add(o, kTop);
  pieces.solve();
  EXPECT_EQ(pieces.signalOf(2), (CopperSignal{a, 0}));
  EXPECT_EQ(pieces.signalOf(5), (CopperSignal{b, 0}));
  EXPECT_EQ(pieces.signalOf(6), (CopperSignal{kNoNet, 0}));
  EXPECT_EQ(pieces.signalOf(8), (CopperSignal{kNoNet, 1}));
  EXPECT_EQ(pieces.signalOf(9), (CopperSignal{kNoNet, 1}));
  EXPECT_EQ(pieces.unnamedPieces(), 2u);
  ASSERT_EQ(pieces.nets().size(), 2u);
  EXPECT_EQ(pieces.nets()[0].net, a);
  // Track 2 makes pads 0 and 1 one piece, whose first object is 0; pad 3 is the second piece.
  EXPECT_EQ(pieces.nets()[0].firstObjects, (std::vector<std::uint32_t>{0, 3}));
  EXPECT_EQ(pieces.nets()[1].net, b);
  // Track 7 reaches neither pad 4 nor track 5, so it is a second piece of b, though it touches
  // copper of a.
  EXPECT_EQ(pieces.nets()[1].firstObjects, (std::vector<std::uint32_t>{4, 7}));
  EXPECT_FALSE(pieces.nets()[0].onSeveralLayers);
  // Tracks 2 and 5 each touch a single net, and the touch of 3 and 7 is between named copper,
  // which is not listed here.
  EXPECT_TRUE(pieces.joined().empty());
}

TEST(CopperPieces, ANetOnTwoLayersIsInPiecesThatNoLayerJoins) {
  CopperPieces pieces;
  pieces.add(disc(0, 0, 1, 1), kBottom);
  pieces.add(track({{0, 0}, {5, 0}}, 0.2, 1), kTop);
  pieces.add(disc(5, 0, 1, 1), kTop);
  pieces.solve();
  ASSERT_EQ(pieces.nets().size(), 1u);
  // The bottom pad and the top track share the point (0, 0), but pieces are found within one
  // layer: object 0 is one, objects 1 and 2 the other. onSeveralLayers marks that a count above
  // one can come from the layers alone.
  EXPECT_EQ(pieces.nets()[0].firstObjects, (std::vector<std::uint32_t>{0, 1}));
  EXPECT_TRUE(pieces.nets()[0].onSeveralLayers);
}

TEST(CopperPieces, UnnamedCopperTouchingTwoNetsJoinsTheOneNamedFirst) {
  constexpr NetId a = 1, b = 2;
  CopperPieces pieces;
  // b is added first and has the smaller line number, yet the track joins a below, so neither of
  // these decides.
  pieces.add(with(Disc{{10, 0}, 1}, b, 5), kTop);
  pieces.add(with(Disc{{0, 0}, 1}, a, 6), kTop);
  pieces.add(with(Stroke{{{0, 0}, {{{10, 0}, 0, {}}}}, {Pen::Kind::circle, 0.2, 0, 0}}, kNoNet, 7),
             kTop);
  pieces.solve();
  EXPECT_EQ(pieces.signalOf(2), (CopperSignal{a, 0}));
  ASSERT_EQ(pieces.joined().size(), 1u);
  // One entry for the unnamed piece: net is the one it joined, other the one it touches but was
  // kept apart from.
  EXPECT_EQ(pieces.joined()[0].firstObject, 2u);
  EXPECT_EQ(pieces.joined()[0].net, a);
  EXPECT_EQ(pieces.joined()[0].other, b);
  EXPECT_EQ(pieces.lineOf(2), 7u);
  // Each net is still one piece: the track joins a only.
  ASSERT_EQ(pieces.nets().size(), 2u);
  EXPECT_EQ(pieces.nets()[0].firstObjects.size(), 1u);
  EXPECT_EQ(pieces.nets()[1].firstObjects.size(), 1u);
}

// A drill hole of 0.4 mm, looked for in the copper.
Probe hole(double x, double y) {
  // Probe takes a radius, unlike disc: half of 0.4.
  return {{x, y}, 0.2};
}

TEST(CopperPieces, AProbeMeetsTheCopperItsDiscTouchesOnEveryLayer) {
  constexpr NetId a = 1, b = 2;
  CopperPieces pieces;
  pieces.add(disc(0, 0, 1, a), kTop);                       // 0: a, piece 0 of a
  pieces.add(disc(0, 0, 1, b), kBottom);                    // 1: b under it
  pieces.add(disc(20, 0, 1, a), kTop);                      // 2: a, piece 1 of a
  pieces.add(square(10, 10, 30, 30), kBottom);              // 3: unnamed, piece 0
  pieces.add(manyCorners(50, 0, 5, 200), kTop);             // 4: unnamed, piece 1
  pieces.add(track({{0, 40}, {10, 40}}, 0.2, b), kBottom);  // 5: b, piece 1 of b
  const std::vector<Probe> probes{
      hole(0, 0),      // 0: a on top, b below
      hole(20, 20),    // 1: inside the unnamed square
      hole(50.5, -1),  // 2: inside the polygon of many corners
      hole(5, 40.29),  // 3: its rim touches the track's edge (0.1 + 0.2 - 0.01 mm off)
      hole(5, 40.31),  // 4: just apart from the track
      hole(100, 100),  // 5: far from all copper
      hole(20.69, 0),  // 6: its rim touches the pad of a's piece 1
  };
  pieces.solve(probes);
  // In order: probe, signal, piece within the net, layer. Named copper has signal piece 0 even in
  // the net's second piece, as for probes 3 and 6, where the third value is 1. Unnamed copper
  // carries its number in the signal instead. Probes 4 and 5 meet nothing and have no entry.
  const std::vector<ProbeHit> expected{
      {0, {a, 0}, 0, kTop},      {0, {b, 0}, 0, kBottom}, {1, {kNoNet, 0}, 0, kBottom},
      {2, {kNoNet, 1}, 0, kTop}, {3, {b, 0}, 1, kBottom}, {6, {a, 0}, 1, kTop},
  };
  EXPECT_EQ(pieces.probeHits(), expected);
  // Holds the unnamed pieces only: the square and the polygon.
  EXPECT_EQ(pieces.pieceFirstObjects(), (std::vector<std::uint32_t>{3, 4}));
}

TEST(CopperPieces, AProbeInTheHoleOfAPourMeetsNothing) {
  CopperPieces pieces;
  // A pour with a clearance of 1 mm about the hole at (5 5), as a contour
  // with a cut-in.
  pieces.add(region({{{0, 0},
                      {10, 0},
                      {10, 10},
                      {0, 10},
                      {0, 5},
                      {4, 5},
                      {4, 6},
                      {6, 6},
                      {6, 4},
                      {4, 4},
                      {4, 5},
                      {0, 5}}},
                    1),
             kTop);
  // The first probe ends 0.2 from (5, 5), while the copper starts 1 away; the second lies in solid
  // copper. The cut-in from (0, 5) to (4, 5) is walked both ways and encloses nothing.
  const std::vector<Probe> probes{hole(5, 5), hole(2, 2)};
  pieces.solve(probes);
  ASSERT_EQ(pieces.probeHits().size(), 1u);
  EXPECT_EQ(pieces.probeHits()[0].probe, 1u);
}

TEST(CopperPieces, TheIslandsOfANamedRegionAreItsPieces) {
  CopperPieces pieces;
  pieces.add(region({{{0, 0}, {1, 0}, {1, 1}}, {{5, 0}, {6, 0}, {6, 1}}}, 1), kTop);
  pieces.solve();
  ASSERT_EQ(pieces.nets().size(), 1u);
  // Both islands come from object 0, so it is listed twice: the length of the list counts pieces,
  // not objects. The same region without a net is a single piece in the table above.
  EXPECT_EQ(pieces.nets()[0].firstObjects, (std::vector<std::uint32_t>{0, 0}));
}

TEST(CopperPieces, ARowOfManyPadsFallsIntoItsPieces) {
  // A row of 20000 pads, each touching the next but every hundredth gap:
  // 200 pieces.
  CopperPieces pieces;
  constexpr int kPads = 20000;
  // k / 100 is a whole-number division, so the shift grows by 0.5 at every hundredth pad: pad 99
  // is at 99, pad 100 at 100.5, which leaves a gap of 0.5. Within a hundred the centres are 1
  // apart and the pads just touch.
  for (int k = 0; k < kPads; ++k) pieces.add(disc(k + (k / 100) * 0.5, 0, 1), kTop);
  pieces.solve();
  EXPECT_EQ(pieces.unnamedPieces(), static_cast<std::uint32_t>(kPads / 100));
  EXPECT_EQ(pieces.signalOf(kPads - 1).piece, static_cast<std::uint32_t>(kPads / 100 - 1));
}

TEST(CopperPieces, CopperTooDenseToPartInTimeIsOnePieceAndCountsNoNets) {
  // 3000 long tracks through one small square, each over all the others,
  // and a pad of a net among them.
  CopperPieces pieces;
  constexpr int kTracks = 3000;
  for (int k = 0; k < kTracks; ++k) {
    const double y = k * 0.001;
    // At x 50 each track is at (y + 10 - y) / 2 = 5, so all of them cross at (50, 5), about 4.5
    // million pairs.
    pieces.add(track({{0, y}, {100, 10 - y}}, 0.1), kTop);
  }
  pieces.add(disc(50, 5, 1, 1), kTop);
  pieces.add(disc(500, 500, 1), kTop);
  pieces.solve();
  EXPECT_TRUE(pieces.tooDense());
  EXPECT_EQ(pieces.signalOf(0), (CopperSignal{kNoNet, 0}));
  // This is the disc at (500, 500), which touches nothing; it still gets piece 0, because dense
  // copper is not parted at all.
  EXPECT_EQ(pieces.signalOf(kTracks + 1), (CopperSignal{kNoNet, 0}));
  EXPECT_EQ(pieces.unnamedPieces(), 1u);
  EXPECT_TRUE(pieces.nets().empty());
}

TEST(CopperPieces, ABoardOfPadsAndTracksIsNotTooDense) {
  CopperPieces pieces;
  for (int x = 0; x < 100; ++x) {
    for (int y = 0; y < 100; ++y) pieces.add(disc(x, y, 0.5), kTop);
    // Adding 0.0 makes the int a double, which the braces need, as they refuse a narrowing
    // conversion.
    pieces.add(track({{x + 0.0, 0}, {x + 0.0, 99}}, 0.2), kTop);
  }
  pieces.solve();
  EXPECT_FALSE(pieces.tooDense());
  // Each track joins the 100 pads of its column; pads of neighbouring columns are 0.5 apart.
  EXPECT_EQ(pieces.unnamedPieces(), 100u);
}

}  // namespace
}  // namespace plotvex::exact
