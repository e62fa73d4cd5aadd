// Which copper touches which: the connected pieces of the copper on each signal layer.
#include "exact/layers/copper_pieces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "exact/layers/box_levels.h"
#include "exact/shapes/angles.h"
#include "exact/shapes/shape_rings.h"

namespace plotvex::exact {

namespace {

// Shapes are kept on a grid of 10 nanometres, as 32-bit offsets from the
// first point added: 21 metres either way.
constexpr double kStepsPerMm = 1e5;
// Shapes closer than one step of the editor (0.1 micrometre) touch.
constexpr double kTouchSteps = 10;
// Curves are followed by straight steps at most this far from them; a shape
// with curves touches that much farther.
constexpr double kChordErrorMm = 0.0005;
constexpr RingGrid kGrid{kStepsPerMm, kChordErrorMm};
constexpr auto kChordErrorSteps = static_cast<std::int32_t>(kChordErrorMm * kStepsPerMm);
// A part with more segments than this is found in by an index of its own.
constexpr std::uint32_t kIndexedSegments = 64;
constexpr std::size_t kEdgesPerCell = 4;
// The index of boxes is looked into at most this many times a part (the
// real boards of the fixtures take at most 60; a random test file of 10 MB,
// every shape over hundreds of others, 4000), or kFewestLooks in all where
// that is more; past kSampledParts parts the rate so far is held to it.
constexpr std::uint32_t kLooksPerPart = 256;
constexpr std::uint64_t kFewestLooks = 10'000'000;
constexpr std::uint64_t kSampledParts = 2'000;
// Index grids have at most this many cells a side; a box that covers more
// cells than kMostCellsPerBox is looked at by every query instead.
constexpr std::int64_t kMostCellsPerAxis = 1024;
constexpr std::int64_t kMostCellsPerBox = 256;
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

struct Point32 {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct Box32 {
  std::int32_t left = 0;
  std::int32_t bottom = 0;
  std::int32_t right = -1;
  std::int32_t top = -1;
};

std::int32_t clamped(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

bool boxesMeet(const Box32& a, const Box32& b, std::int64_t reach) {
  return std::int64_t{a.left} - reach <= b.right && std::int64_t{b.left} - reach <= a.right &&
         std::int64_t{a.bottom} - reach <= b.top && std::int64_t{b.bottom} - reach <= a.top;
}

// Half away from zero, as llround does; a value beyond any board is held
// at a bound far inside 64 bits.
std::int64_t roundedHalfAway(double v) {
  constexpr double kBound = 1e15;
  v = std::clamp(v, -kBound, kBound);
  return static_cast<std::int64_t>(v < 0 ? v - 0.5 : v + 0.5);
}

double squared(double v) {
  return v * v;
}

double pointSegmentSquared(Point32 p, Point32 a, Point32 b) {
  const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  const double px = static_cast<double>(p.x) - a.x, py = static_cast<double>(p.y) - a.y;
  const double length = dx * dx + dy * dy;
  double t = length > 0 ? (px * dx + py * dy) / length : 0;
  t = std::clamp(t, 0.0, 1.0);
  return squared(px - t * dx) + squared(py - t * dy);
}

double cross(Point32 o, Point32 a, Point32 b) {
  return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
         (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// Whether the segments a and b come within `reach` of each other.
bool segmentsWithin(Point32 a0, Point32 a1, Point32 b0, Point32 b1, double reach) {
  const auto low = [](std::int32_t u, std::int32_t v) { return std::min(u, v); };
  const auto high = [](std::int32_t u, std::int32_t v) { return std::max(u, v); };
  if (low(a0.x, a1.x) - reach > high(b0.x, b1.x) || low(b0.x, b1.x) - reach > high(a0.x, a1.x) ||
      low(a0.y, a1.y) - reach > high(b0.y, b1.y) || low(b0.y, b1.y) - reach > high(a0.y, a1.y)) {
    return false;
  }
  const double d1 = cross(b0, b1, a0), d2 = cross(b0, b1, a1);
  const double d3 = cross(a0, a1, b0), d4 = cross(a0, a1, b1);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
    return true;
  }
  const double most = reach * reach;
  return pointSegmentSquared(a0, b0, b1) <= most || pointSegmentSquared(a1, b0, b1) <= most ||
         pointSegmentSquared(b0, a0, a1) <= most || pointSegmentSquared(b1, a0, a1) <= most;
}

// The cells of a uniform grid over a box, and the span of cells a box covers.
struct CellGrid {
  Box32 whole;
  std::int64_t columns = 1;
  std::int64_t rows = 1;
  std::int64_t width = 1;  // of a cell
  std::int64_t height = 1;

  CellGrid() = default;
  // About as many cells as items, as square as the box lets them be.
  CellGrid(const Box32& box, std::size_t items) : whole(box) {
    const std::int64_t w = std::int64_t{box.right} - box.left + 1;
    const std::int64_t h = std::int64_t{box.top} - box.bottom + 1;
    const double n = std::max<double>(1, static_cast<double>(items));
    const double ratio = static_cast<double>(w) / static_cast<double>(h);
    const auto count = [](double v) {
      return std::clamp<std::int64_t>(static_cast<std::int64_t>(v), 1, kMostCellsPerAxis);
    };
    width = std::max<std::int64_t>(
        1, (w + count(std::sqrt(n * ratio)) - 1) / count(std::sqrt(n * ratio)));
    height = std::max<std::int64_t>(
        1, (h + count(std::sqrt(n / ratio)) - 1) / count(std::sqrt(n / ratio)));
    columns = (w + width - 1) / width;
    rows = (h + height - 1) / height;
  }

  std::int64_t column(std::int64_t x) const {
    return x <= whole.left ? 0 : std::min((x - whole.left) / width, columns - 1);
  }
  std::int64_t row(std::int64_t y) const {
    return y <= whole.bottom ? 0 : std::min((y - whole.bottom) / height, rows - 1);
  }
  std::size_t cell(std::int64_t c, std::int64_t r) const {
    return static_cast<std::size_t>(r * columns + c);
  }
  std::size_t cells() const { return static_cast<std::size_t>(columns * rows); }
};

struct Span {
  std::int64_t c0 = 0, r0 = 0, c1 = -1, r1 = -1;
  std::int64_t count() const { return (c1 - c0 + 1) * (r1 - r0 + 1); }
};

Span spanOf(const CellGrid& grid, std::int64_t left, std::int64_t bottom, std::int64_t right,
            std::int64_t top) {
  return {grid.column(left), grid.row(bottom), grid.column(right), grid.row(top)};
}

// Items listed by the cells their boxes cover, in one block of memory; items
// covering too many cells are listed apart and looked at by every query.
struct CellLists {
  CellGrid grid;
  std::vector<std::uint32_t> starts;  // per cell, into items; one more at the end
  std::vector<std::uint32_t> items;
  std::vector<std::uint32_t> wide;

  // `spanOfItem(i)` is the cell span of item i, or an empty span for none.
  template <class SpanOf>
  void build(const CellGrid& cellGrid, std::uint32_t count, const SpanOf& spanOfItem) {
    grid = cellGrid;
    starts.assign(grid.cells() + 1, 0);
    for (std::uint32_t i = 0; i < count; ++i) {
      const Span s = spanOfItem(i);
      if (s.c1 < s.c0) continue;
      if (s.count() > kMostCellsPerBox) continue;
      for (std::int64_t r = s.r0; r <= s.r1; ++r) {
        for (std::int64_t c = s.c0; c <= s.c1; ++c) ++starts[grid.cell(c, r) + 1];
      }
    }
    for (std::size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
    items.resize(starts.back());
    std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
    for (std::uint32_t i = 0; i < count; ++i) {
      const Span s = spanOfItem(i);
      if (s.c1 < s.c0) continue;
      if (s.count() > kMostCellsPerBox) {
        wide.push_back(i);
        continue;
      }
      for (std::int64_t r = s.r0; r <= s.r1; ++r) {
        for (std::int64_t c = s.c0; c <= s.c1; ++c) items[next[grid.cell(c, r)]++] = i;
      }
    }
  }

  template <class Visit>
  bool anyIn(std::size_t cell, const Visit& visit) const {
    for (std::uint32_t k = starts[cell]; k < starts[cell + 1]; ++k) {
      if (visit(items[k])) return true;
    }
    return false;
  }
};

}  // namespace

struct CopperPieces::Store {
  struct Loop {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };

  // A connected shape of one object: a centre line stroked with a round pen
  // of `radius` (a disc is a line of one point), or, for `area`, closed
  // outlines filled under the non-zero rule.
  struct Part {
    std::uint32_t object = 0;
    std::uint32_t firstLoop = 0;
    std::uint32_t loops = 0;
    std::uint32_t segments = 0;
    std::int32_t radius = 0;
    std::int32_t slack = 0;
    NetId net = kNoNet;
    std::int16_t layer = 0;
    bool area = false;
    Box32 box;  // the pen's reach included
  };

  // A segment of a part as the indices of its two points.
  struct Edge {
    std::uint32_t from = 0;
    std::uint32_t to = 0;
  };

  std::vector<Point32> points;
  std::vector<Loop> loops;
  std::vector<Part> parts;
  std::vector<std::uint64_t> lines;  // per object
  bool originSet = false;
  GridPoint origin;
  std::vector<GridRing> scratchRings;
  GridRing scratchPoints;

  // Answers.
  bool tooDense = false;
  std::vector<CopperSignal> signals;  // per object
  std::uint32_t pieces = 0;
  std::vector<NetPieces> nets;
  std::vector<JoinedNets> joined;
  std::vector<std::uint32_t> pieceFirst;
  std::vector<ProbeHit> probeHits;

  // While solving.
  std::vector<std::uint32_t> parent;
  std::vector<std::uint32_t> size;

  Point32 onStore(GridPoint g) {
    if (!originSet) {
      originSet = true;
      origin = g;
    }
    return {clamped(g.x - origin.x), clamped(g.y - origin.y)};
  }

  // Starts a part of the object; its loops follow.
  Part& beginPart(std::uint32_t object, const Object& o, int layer, bool area, std::int32_t radius,
                  bool curved) {
    Part part;
    part.object = object;
    part.firstLoop = static_cast<std::uint32_t>(loops.size());
    part.radius = radius;
    part.slack = curved ? kChordErrorSteps : 0;
    part.net = o.net;
    part.layer = static_cast<std::int16_t>(layer);
    part.area = area;
    part.box = {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
                std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
    parts.push_back(part);
    return parts.back();
  }

  void addLoop(const GridRing& ring) {
    if (ring.empty()) return;
    Part& part = parts.back();
    Loop loop{static_cast<std::uint32_t>(points.size()), static_cast<std::uint32_t>(ring.size())};
    for (const GridPoint& g : ring) {
      const Point32 p = onStore(g);
      points.push_back(p);
      part.box.left = std::min(part.box.left, p.x);
      part.box.bottom = std::min(part.box.bottom, p.y);
      part.box.right = std::max(part.box.right, p.x);
      part.box.top = std::max(part.box.top, p.y);
    }
    loops.push_back(loop);
    ++part.loops;
    if (part.area) {
      part.segments += loop.count;
    } else {
      part.segments += loop.count == 1 ? 1 : loop.count - 1;
    }
  }

  // Ends the part: its box reaches as far as its pen; a part without points is dropped.
  void endPart() {
    Part& part = parts.back();
    if (part.loops == 0) {
      parts.pop_back();
      return;
    }
    const std::int64_t reach = std::int64_t{part.radius} + part.slack;
    part.box = {clamped(part.box.left - reach), clamped(part.box.bottom - reach),
                clamped(part.box.right + reach), clamped(part.box.top + reach)};
  }

  void addCentreLine(std::uint32_t object, const Object& o, int layer, double radiusMm,
                     const GridRing& line, bool curved) {
    beginPart(object, o, layer, false, clamped(std::llround(radiusMm * kStepsPerMm)), curved);
    addLoop(line);
    endPart();
  }

  void addRings(std::uint32_t object, const Object& o, int layer, const Shape& shape) {
    scratchRings.clear();
    appendRings(shape, kGrid, scratchRings);
    if (scratchRings.empty()) return;
    beginPart(object, o, layer, true, 0, hasCurves(shape));
    for (const GridRing& ring : scratchRings) addLoop(ring);
    endPart();
  }

  void add(std::uint32_t object, const Object& o, int layer) {
    std::visit(
        [&](const auto& s) {
          using T = std::decay_t<decltype(s)>;
          if constexpr (std::is_same_v<T, Disc>) {
            if (s.diameter <= 0) return;
            scratchPoints.assign(1, onGrid(s.centre, kGrid));
            addCentreLine(object, o, layer, s.diameter / 2, scratchPoints, false);
          } else if constexpr (std::is_same_v<T, Obround>) {
            addObround(object, o, layer, s);
          } else if constexpr (std::is_same_v<T, Stroke>) {
            addStroke(object, o, layer, s);
          } else if constexpr (std::is_same_v<T, Box>) {
            addBox(object, o, layer, s);
          } else if constexpr (std::is_same_v<T, Area>) {
            // Each contour is a region of its own, joined to the others
            // only where they meet.
            for (const Path& contour : s.contours) addContour(object, o, layer, contour);
          } else {
            addRings(object, o, layer, s);
          }
        },
        o.shape);
  }

  // An upright rectangle by its corners; a turned one as its outline.
  void addBox(std::uint32_t object, const Object& o, int layer, const Box& s) {
    if (s.rotationDegrees != 0) return addRings(object, o, layer, s);
    if (s.width <= 0 || s.height <= 0) return;
    const Point c = s.centre;
    const double w = s.width / 2, h = s.height / 2;
    scratchPoints.assign({onGrid({c.x - w, c.y - h}, kGrid), onGrid({c.x + w, c.y - h}, kGrid),
                          onGrid({c.x + w, c.y + h}, kGrid), onGrid({c.x - w, c.y + h}, kGrid)});
    beginPart(object, o, layer, true, 0, false);
    addLoop(scratchPoints);
    endPart();
  }

  void addObround(std::uint32_t object, const Object& o, int layer, const Obround& s) {
    // A flat one (no height) is drawn as a line all the same.
    const double small = std::max(0.0, std::min(s.width, s.height));
    const double reach = (std::max(s.width, s.height) - small) / 2;
    if (small <= 0 && reach <= 0) return;
    const double along =
        (s.rotationDegrees + (s.width >= s.height ? 0 : kQuarterTurn)) * kRadiansPerDegree;
    const Point d{reach * std::cos(along), reach * std::sin(along)};
    scratchPoints.assign({onGrid({s.centre.x - d.x, s.centre.y - d.y}, kGrid),
                          onGrid({s.centre.x + d.x, s.centre.y + d.y}, kGrid)});
    addCentreLine(object, o, layer, small / 2, scratchPoints, false);
  }

  // The points a path runs through on the grid, a point equal to the one
  // before it left out; arcs in straight steps.
  void pathPoints(const Path& path, bool curved) {
    scratchPoints.clear();
    if (curved) return appendPathPoints(path, kGrid, scratchPoints);
    const auto put = [&](Point p) {
      const GridPoint g{roundedHalfAway(p.x * kStepsPerMm), roundedHalfAway(p.y * kStepsPerMm)};
      if (scratchPoints.empty() || !(scratchPoints.back() == g)) scratchPoints.push_back(g);
    };
    put(path.start);
    for (const Segment& segment : path.segments) put(segment.to);
  }

  void addStroke(std::uint32_t object, const Object& o, int layer, const Stroke& s) {
    if (s.pen.kind == Pen::Kind::rectangle && s.pen.width > 0 && s.pen.height > 0) {
      return addRings(object, o, layer, s);
    }
    bool curved = false;
    for (const Segment& segment : s.path.segments) curved = curved || segment.sweepDegrees != 0;
    pathPoints(s.path, curved);
    const double radius = s.pen.kind == Pen::Kind::rectangle
                              ? std::max(s.pen.width, s.pen.height) / 2
                              : s.pen.width / 2;
    addCentreLine(object, o, layer, radius, scratchPoints, curved);
  }

  // A region's contour is filled whichever way round it runs; one of two
  // points (a line drawn as a region) is its line, which still touches
  // what it lies on.
  void addContour(std::uint32_t object, const Object& o, int layer, const Path& contour) {
    bool curved = false;
    for (const Segment& segment : contour.segments) curved = curved || segment.sweepDegrees != 0;
    pathPoints(contour, curved);
    while (scratchPoints.size() > 1 && scratchPoints.back() == scratchPoints.front()) {
      scratchPoints.pop_back();
    }
    // Three points on one line make an area of none: its edges still
    // touch what they meet, and nothing lies inside it.
    if (scratchPoints.size() >= 3) {
      beginPart(object, o, layer, true, 0, curved);
      addLoop(scratchPoints);
      endPart();
      return;
    }
    addCentreLine(object, o, layer, 0, scratchPoints, curved);
  }

  // Every segment of the part, until `visit` returns true.
  template <class Visit>
  bool anyEdge(const Part& part, const Visit& visit) const {
    for (std::uint32_t l = part.firstLoop; l < part.firstLoop + part.loops; ++l) {
      const Loop& loop = loops[l];
      const std::uint32_t end = loop.first + loop.count;
      if (loop.count == 1) {
        if (visit(Edge{loop.first, loop.first})) return true;
        continue;
      }
      for (std::uint32_t k = loop.first; k + 1 < end; ++k) {
        if (visit(Edge{k, k + 1})) return true;
      }
      if (part.area && visit(Edge{end - 1, loop.first})) return true;
    }
    return false;
  }

  // The edges of a part of many, found by where they lie.
  struct EdgeIndex {
    CellLists lists;
    std::vector<Edge> edges;
  };

  // Built when first asked for; none for a part of few edges.
  const EdgeIndex* edgeIndexOf(std::uint32_t index) {
    const Part& part = parts[index];
    if (part.segments <= kIndexedSegments) return nullptr;
    if (edgeIndexes.size() < parts.size()) edgeIndexes.resize(parts.size());
    std::unique_ptr<EdgeIndex>& slot = edgeIndexes[index];
    if (slot) return slot.get();
    slot = std::make_unique<EdgeIndex>();
    std::vector<Edge>& edges = slot->edges;
    edges.reserve(part.segments);
    anyEdge(part, [&](Edge e) {
      edges.push_back(e);
      return false;
    });
    // A few edges to a cell: an outline's long edges cross fewer cells.
    const CellGrid grid(part.box, edges.size() / kEdgesPerCell + 1);
    slot->lists.build(grid, static_cast<std::uint32_t>(edges.size()), [&](std::uint32_t i) {
      const Point32 a = points[edges[i].from], b = points[edges[i].to];
      return spanOf(grid, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                    std::max(a.y, b.y));
    });
    return slot.get();
  }
  std::vector<std::unique_ptr<EdgeIndex>> edgeIndexes;

  // Whether an edge of the part comes within reach of the segment a b.
  bool nearEdge(const Part& part, const EdgeIndex* index, Point32 a, Point32 b,
                double reach) const {
    if (!index) {
      return anyEdge(
          part, [&](Edge e) { return segmentsWithin(a, b, points[e.from], points[e.to], reach); });
    }
    const CellLists& lists = index->lists;
    const std::vector<Edge>& edges = index->edges;
    const auto test = [&](std::uint32_t i) {
      return segmentsWithin(a, b, points[edges[i].from], points[edges[i].to], reach);
    };
    for (std::uint32_t i : lists.wide) {
      if (test(i)) return true;
    }
    const auto margin = static_cast<std::int64_t>(std::ceil(reach));
    const Span s =
        spanOf(lists.grid, std::int64_t{std::min(a.x, b.x)} - margin,
               std::int64_t{std::min(a.y, b.y)} - margin, std::int64_t{std::max(a.x, b.x)} + margin,
               std::int64_t{std::max(a.y, b.y)} + margin);
    for (std::int64_t r = s.r0; r <= s.r1; ++r) {
      for (std::int64_t c = s.c0; c <= s.c1; ++c) {
        if (lists.anyIn(lists.grid.cell(c, r), test)) return true;
      }
    }
    return false;
  }

  // The winding number of the part's outlines about p is not zero.
  bool inside(const Part& part, const EdgeIndex* index, Point32 p) const {
    if (p.x < part.box.left || p.x > part.box.right || p.y < part.box.bottom ||
        p.y > part.box.top) {
      return false;
    }
    // Each edge that crosses the line y = p.y to the right of p, upward or
    // downward, counted once: in the cell where it crosses.
    const auto crossing = [&](Edge e, double& at) {
      const Point32 a = points[e.from], b = points[e.to];
      const bool up = a.y <= p.y && b.y > p.y;
      const bool down = b.y <= p.y && a.y > p.y;
      if (!up && !down) return 0;
      at = a.x + (static_cast<double>(p.y) - a.y) * (static_cast<double>(b.x) - a.x) /
                     (static_cast<double>(b.y) - a.y);
      at = std::clamp(at, static_cast<double>(std::min(a.x, b.x)),
                      static_cast<double>(std::max(a.x, b.x)));
      if (at <= p.x) return 0;
      return up ? 1 : -1;
    };
    long winding = 0;
    if (!index) {
      anyEdge(part, [&](Edge e) {
        double at = 0;
        winding += crossing(e, at);
        return false;
      });
      return winding != 0;
    }
    const CellLists& lists = index->lists;
    const std::vector<Edge>& edges = index->edges;
    for (std::uint32_t i : lists.wide) {
      double at = 0;
      winding += crossing(edges[i], at);
    }
    const std::int64_t r = lists.grid.row(p.y);
    for (std::int64_t c = lists.grid.column(p.x); c < lists.grid.columns; ++c) {
      lists.anyIn(lists.grid.cell(c, r), [&](std::uint32_t i) {
        double at = 0;
        const int turn = crossing(edges[i], at);
        if (turn != 0 && lists.grid.column(static_cast<std::int64_t>(std::floor(at))) == c) {
          winding += turn;
        }
        return false;
      });
    }
    return winding != 0;
  }

  bool touch(std::uint32_t i, std::uint32_t j) {
    if (parts[i].segments > parts[j].segments) std::swap(i, j);
    const Part& a = parts[i];
    const Part& b = parts[j];
    const double reach = static_cast<double>(a.radius) + b.radius + kTouchSteps + a.slack + b.slack;
    const EdgeIndex* indexOfB = edgeIndexOf(j);
    // Only the edges of a that come near b's box are looked at.
    const auto reachLow = [&](std::int32_t v) { return static_cast<double>(v) - reach; };
    const auto reachHigh = [&](std::int32_t v) { return static_cast<double>(v) + reach; };
    const bool near = anyEdge(a, [&](Edge e) {
      const Point32 p = points[e.from], q = points[e.to];
      if (reachHigh(std::max(p.x, q.x)) < b.box.left ||
          reachLow(std::min(p.x, q.x)) > b.box.right ||
          reachHigh(std::max(p.y, q.y)) < b.box.bottom ||
          reachLow(std::min(p.y, q.y)) > b.box.top) {
        return false;
      }
      return nearEdge(b, indexOfB, p, q, reach);
    });
    if (near) return true;
    // No outline comes near the other: one lies wholly inside the other, or apart.
    const Point32 pa = points[loops[a.firstLoop].first];
    const Point32 pb = points[loops[b.firstLoop].first];
    return (b.area && inside(b, indexOfB, pa)) || (a.area && inside(a, edgeIndexOf(i), pb));
  }

  std::uint32_t find(std::uint32_t i) {
    while (parent[i] != i) {
      parent[i] = parent[parent[i]];
      i = parent[i];
    }
    return i;
  }

  void unite(std::uint32_t i, std::uint32_t j) {
    i = find(i);
    j = find(j);
    if (i == j) return;
    if (size[i] < size[j]) std::swap(i, j);
    parent[j] = i;
    size[i] += size[j];
  }

  // Whether the disc of `radius` steps about c touches the part.
  bool meets(std::uint32_t i, Point32 c, std::int32_t radius) {
    const Part& part = parts[i];
    const double reach = static_cast<double>(part.radius) + radius + kTouchSteps + part.slack;
    const EdgeIndex* index = edgeIndexOf(i);
    return nearEdge(part, index, c, c, reach) || (part.area && inside(part, index, c));
  }

  Box32 wholeBox() const;
  std::vector<std::uint32_t> spatialOrder() const;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> probeParts(std::span<const Probe> probes);
  void solve(std::span<const Probe> probes);
};

// The pairs (probe, part) of a probe and a part it meets: the probes listed
// by the cells of a grid over the copper, each part looks into the cells of
// its box.
std::vector<std::pair<std::uint32_t, std::uint32_t>> CopperPieces::Store::probeParts(
    std::span<const Probe> probes) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> found;
  if (probes.empty() || parts.empty()) return found;
  const Box32 whole = wholeBox();
  const auto reach = static_cast<std::int64_t>(kTouchSteps);
  std::vector<Point32> centres;
  std::vector<std::int32_t> radii;
  std::vector<Box32> boxes;
  centres.reserve(probes.size());
  for (const Probe& probe : probes) {
    const Point32 c = onStore(onGrid(probe.centre, kGrid));
    const std::int32_t r = clamped(std::llround(std::max(0.0, probe.radius) * kStepsPerMm));
    centres.push_back(c);
    radii.push_back(r);
    boxes.push_back({clamped(std::int64_t{c.x} - r), clamped(std::int64_t{c.y} - r),
                     clamped(std::int64_t{c.x} + r), clamped(std::int64_t{c.y} + r)});
  }
  CellLists lists;
  const CellGrid grid(whole, probes.size());
  lists.build(grid, static_cast<std::uint32_t>(probes.size()), [&](std::uint32_t k) {
    const Box32& b = boxes[k];
    if (!boxesMeet(b, whole, reach)) return Span{};
    return spanOf(grid, b.left, b.bottom, b.right, b.top);
  });
  // The part last looked at for each probe: a probe listed in two cells is
  // tested once.
  std::vector<std::uint32_t> lastPart(probes.size(), kNone);
  for (std::uint32_t i = 0; i < parts.size(); ++i) {
    const Box32& b = parts[i].box;
    const auto look = [&](std::uint32_t k) {
      if (lastPart[k] == i) return false;
      lastPart[k] = i;
      if (boxesMeet(b, boxes[k], reach) && meets(i, centres[k], radii[k])) found.emplace_back(k, i);
      return false;
    };
    for (const std::uint32_t k : lists.wide) look(k);
    const Span s = spanOf(grid, std::int64_t{b.left} - reach, std::int64_t{b.bottom} - reach,
                          std::int64_t{b.right} + reach, std::int64_t{b.top} + reach);
    for (std::int64_t r = s.r0; r <= s.r1; ++r) {
      for (std::int64_t c = s.c0; c <= s.c1; ++c) lists.anyIn(grid.cell(c, r), look);
    }
  }
  return found;
}

// The box round every part.
Box32 CopperPieces::Store::wholeBox() const {
  Box32 whole{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
              std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
  for (const Part& p : parts) {
    whole.left = std::min(whole.left, p.box.left);
    whole.bottom = std::min(whole.bottom, p.box.bottom);
    whole.right = std::max(whole.right, p.box.right);
    whole.top = std::max(whole.top, p.box.top);
  }
  return whole;
}

// By layer, then along a curve that visits the cells of the whole box one
// quarter after another (Morton order of the parts' centres).
std::vector<std::uint32_t> CopperPieces::Store::spatialOrder() const {
  const auto n = static_cast<std::uint32_t>(parts.size());
  const Box32 whole = wholeBox();
  // The low 16 bits of v spread to the even bits of the result.
  const auto spread = [](std::uint64_t v) {
    v &= 0xFFFF;
    v = (v | (v << 8)) & 0x00FF00FF;
    v = (v | (v << 4)) & 0x0F0F0F0F;
    v = (v | (v << 2)) & 0x33333333;
    v = (v | (v << 1)) & 0x55555555;
    return v;
  };
  constexpr double kSteps = 65535;
  const double w = std::max(1.0, static_cast<double>(whole.right) - whole.left);
  const double h = std::max(1.0, static_cast<double>(whole.top) - whole.bottom);
  std::vector<std::pair<std::uint64_t, std::uint32_t>> keys;
  keys.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    const Box32& b = parts[i].box;
    const double cx = (static_cast<double>(b.left) + b.right) / 2 - whole.left;
    const double cy = (static_cast<double>(b.bottom) + b.top) / 2 - whole.bottom;
    const auto x = static_cast<std::uint64_t>(std::clamp(cx / w * kSteps, 0.0, kSteps));
    const auto y = static_cast<std::uint64_t>(std::clamp(cy / h * kSteps, 0.0, kSteps));
    const auto layer = static_cast<std::uint64_t>(static_cast<std::uint16_t>(parts[i].layer));
    keys.push_back({(layer << 32) | spread(x) | (spread(y) << 1), i});
  }
  std::sort(keys.begin(), keys.end());
  std::vector<std::uint32_t> order;
  order.reserve(n);
  for (const auto& key : keys) order.push_back(key.second);
  return order;
}

void CopperPieces::Store::solve(std::span<const Probe> probes) {
  const auto n = static_cast<std::uint32_t>(parts.size());
  // The parts in the order of where they lie, layer by layer: parts that
  // are looked at together lie together in memory. `position` finds a part
  // by the order it was added in, which is the order of its object.
  const std::vector<std::uint32_t> order = spatialOrder();
  std::vector<std::uint32_t> position(n);
  {
    std::vector<Part> sorted;
    sorted.reserve(n);
    for (std::uint32_t k = 0; k < n; ++k) {
      sorted.push_back(parts[order[k]]);
      position[order[k]] = k;
    }
    parts = std::move(sorted);
  }
  parent.resize(n);
  size.assign(n, 1);
  for (std::uint32_t i = 0; i < n; ++i) parent[i] = i;
  // The parts of one unnamed object are written under one name.
  for (std::uint32_t i = 1; i < n; ++i) {
    const Part& a = parts[position[i - 1]];
    const Part& b = parts[position[i]];
    if (a.net == kNoNet && b.net == kNoNet && a.object == b.object) {
      unite(position[i - 1], position[i]);
    }
  }

  // Unnamed parts that touch a part of a net, and the pairs of their sets
  // already found to touch.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> crossings;
  std::unordered_set<std::uint64_t> crossed;

  const auto consider = [&](std::uint32_t i, std::uint32_t j) {
    const Part& a = parts[i];
    const Part& b = parts[j];
    if (!boxesMeet(a.box, b.box, static_cast<std::int64_t>(kTouchSteps))) return;
    if (a.net == b.net) {
      if (find(i) == find(j)) return;
      if (touch(i, j)) unite(i, j);
      return;
    }
    if (a.net != kNoNet && b.net != kNoNet) return;
    const std::uint32_t unnamed = a.net == kNoNet ? i : j;
    const std::uint32_t named = unnamed == i ? j : i;
    const std::uint64_t key = (std::uint64_t{find(unnamed)} << 32) | find(named);
    if (crossed.count(key) != 0) return;
    if (!touch(i, j)) return;
    crossed.insert(key);
    crossings.emplace_back(unnamed, named);
  };

  // Parts on two layers never touch: each layer (a run of the sorted
  // parts) has an index of its own, of boxes a hair larger than the parts,
  // so that parts that only touch still meet. Copper so dense that its
  // pieces would take minutes (every shape over hundreds of others, as in
  // a random test file) is given up at a budget of looks into the index.
  const std::int64_t margin = static_cast<std::int64_t>(kTouchSteps) + kChordErrorSteps;
  const std::uint64_t budget =
      std::max<std::uint64_t>(kFewestLooks, std::uint64_t{kLooksPerPart} * n);
  std::uint64_t looked = 0;
  for (std::uint32_t first = 0; first < n && !tooDense;) {
    std::uint32_t end = first;
    while (end < n && parts[end].layer == parts[first].layer) ++end;
    std::vector<IndexBox> boxes;
    boxes.reserve(end - first);
    for (std::uint32_t i = first; i < end; ++i) {
      const Box32& b = parts[i].box;
      boxes.push_back({std::int64_t{b.left} - margin, std::int64_t{b.bottom} - margin,
                       std::int64_t{b.right} + margin, std::int64_t{b.top} + margin});
    }
    BoxLevels index(std::move(boxes));
    for (std::uint32_t k = 0; k < end - first && !tooDense; ++k) {
      index.pairsOf(k, [&](std::uint32_t other) { consider(first + k, first + other); });
      // Past the first parts the rate tells already.
      const std::uint64_t done = first + k + 1, looks = looked + index.looks();
      tooDense = looks > budget || (done >= kSampledParts && looks > kLooksPerPart * done);
    }
    looked += index.looks();
    first = end;
  }
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> probed =
      tooDense ? std::vector<std::pair<std::uint32_t, std::uint32_t>>{} : probeParts(probes);
  if (tooDense) {
    // The unnamed copper goes under one signal; no net has pieces.
    edgeIndexes.clear();
    signals.assign(lines.size(), CopperSignal{});
    for (const Part& p : parts) {
      if (p.net != kNoNet) signals[p.object] = CopperSignal{p.net, 0};
    }
    pieces = 1;
    return;
  }
  edgeIndexes.clear();
  edgeIndexes.shrink_to_fit();

  // Unnamed copper joins the first net it touches, the one the file named
  // first; another it touches too is told.
  std::unordered_map<std::uint32_t, NetId> joins;
  std::unordered_map<std::uint32_t, NetId> others;
  for (const auto& [unnamed, named] : crossings) {
    const std::uint32_t root = find(unnamed);
    const NetId net = parts[named].net;
    auto [at, added] = joins.try_emplace(root, net);
    if (added || at->second == net) continue;
    others[root] = std::max(at->second, net);
    at->second = std::min(at->second, net);
  }
  // The signal of each unnamed object, pieces numbered as their first
  // objects come.
  signals.assign(lines.size(), CopperSignal{});
  std::vector<std::uint32_t> pieceOf(n, kNone);  // by root
  for (const std::uint32_t i : position) {
    if (parts[i].net != kNoNet) continue;
    const std::uint32_t root = find(i);
    CopperSignal signal;
    if (const auto join = joins.empty() ? joins.end() : joins.find(root); join != joins.end()) {
      signal.net = join->second;
      if (const auto other = others.find(root); other != others.end()) {
        joined.push_back({parts[i].object, join->second, other->second});
        others.erase(other);
      }
    } else {
      if (pieceOf[root] == kNone) {
        pieceOf[root] = pieces++;
        pieceFirst.push_back(parts[i].object);
      }
      signal.piece = pieceOf[root];
    }
    signals[parts[i].object] = signal;
  }
  // The unnamed copper now joins its net's pieces where it touches them.
  for (const auto& [unnamed, named] : crossings) {
    if (signals[parts[unnamed].object].net == parts[named].net) unite(unnamed, named);
  }
  // The pieces of each net.
  std::vector<bool> rootSeen(n, false);
  std::vector<std::uint32_t> netPieceOf(n, 0);  // by root
  std::unordered_map<NetId, std::size_t> netAt;
  std::vector<std::int16_t> firstLayer;
  for (const std::uint32_t i : position) {
    const NetId net = parts[i].net != kNoNet ? parts[i].net : signals[parts[i].object].net;
    if (net == kNoNet) continue;
    auto [slot, added] = netAt.try_emplace(net, nets.size());
    if (added) {
      nets.push_back({net, {}, false});
      firstLayer.push_back(parts[i].layer);
    }
    NetPieces& pieces = nets[slot->second];
    if (const std::uint32_t root = find(i); !rootSeen[root]) {
      rootSeen[root] = true;
      netPieceOf[root] = static_cast<std::uint32_t>(pieces.firstObjects.size());
      pieces.firstObjects.push_back(parts[i].object);
    }
    if (parts[i].layer != firstLayer[slot->second]) pieces.onSeveralLayers = true;
  }
  std::sort(nets.begin(), nets.end(),
            [](const NetPieces& a, const NetPieces& b) { return a.net < b.net; });
  // What each probe meets, by the signals of the parts.
  for (const auto& [probe, part] : probed) {
    const Part& p = parts[part];
    ProbeHit hit{probe, signals[p.object], 0, p.layer};
    if (p.net != kNoNet) hit.signal = CopperSignal{p.net, 0};
    if (hit.signal.net != kNoNet) hit.netPiece = netPieceOf[find(part)];
    probeHits.push_back(hit);
  }
  const auto key = [](const ProbeHit& h) {
    return std::tuple(h.probe, h.signal.net, h.signal.piece, h.netPiece, h.layer);
  };
  std::sort(probeHits.begin(), probeHits.end(),
            [&](const ProbeHit& a, const ProbeHit& b) { return key(a) < key(b); });
  probeHits.erase(std::unique(probeHits.begin(), probeHits.end()), probeHits.end());
}

CopperPieces::CopperPieces() : store_(std::make_unique<Store>()) {}
CopperPieces::~CopperPieces() = default;

void CopperPieces::add(const Object& object, int layer) {
  const auto index = static_cast<std::uint32_t>(store_->lines.size());
  store_->lines.push_back(object.line);
  store_->add(index, object, layer);
}

std::uint32_t CopperPieces::objects() const {
  return static_cast<std::uint32_t>(store_->lines.size());
}

std::size_t CopperPieces::keptBytes() const {
  const Store& s = *store_;
  return s.points.capacity() * sizeof(Point32) + s.loops.capacity() * sizeof(Store::Loop) +
         s.parts.capacity() * sizeof(Store::Part) + s.lines.capacity() * sizeof(std::uint64_t);
}

void CopperPieces::solve(std::span<const Probe> probes) {
  store_->solve(probes);
}

CopperSignal CopperPieces::signalOf(std::uint32_t object) const {
  return object < store_->signals.size() ? store_->signals[object] : CopperSignal{};
}

bool CopperPieces::tooDense() const {
  return store_->tooDense;
}

std::uint32_t CopperPieces::unnamedPieces() const {
  return store_->pieces;
}

const std::vector<NetPieces>& CopperPieces::nets() const {
  return store_->nets;
}

const std::vector<JoinedNets>& CopperPieces::joined() const {
  return store_->joined;
}

const std::vector<std::uint32_t>& CopperPieces::pieceFirstObjects() const {
  return store_->pieceFirst;
}

const std::vector<ProbeHit>& CopperPieces::probeHits() const {
  return store_->probeHits;
}

std::uint64_t CopperPieces::lineOf(std::uint32_t object) const {
  return object < store_->lines.size() ? store_->lines[object] : 0;
}

}  // namespace plotvex::exact
