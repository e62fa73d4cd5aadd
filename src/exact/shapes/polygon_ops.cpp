// Areas on an integer grid: the fill of outlines, union, difference and pieces without holes, by
// sweeps over the grid in exact integer arithmetic.
//
// Every operation runs the same road. The edges of all rings are cut where any two meet (a
// crossing is rounded to the grid, and the cutting repeats where the rounding made a new meeting);
// edges laid on each other are summed into one with the sum of their windings. A sweep from the
// left then knows, for every edge, the winding just below and just above it; the edges that part
// filled from empty are linked into rings with the filled side on their left, split where they
// visit a point twice, and each hole is given the outline it lies in by a second sweep.
#include "exact/shapes/polygon_ops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <memory_resource>
#include <numeric>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

namespace plotvex::exact {

namespace {

// Products of grid differences pass the range of 64 bits: coordinates of up
// to 2^62 steps give differences of 2^63 and products of 2^126.
using Wide = __int128;

bool lexLess(GridPoint p, GridPoint q) {
  return p.x < q.x || (p.x == q.x && p.y < q.y);
}

// Twice the signed area of the triangle abc: positive when c lies left of a->b.
Wide cross(GridPoint a, GridPoint b, GridPoint c) {
  return static_cast<Wide>(b.x - a.x) * (c.y - a.y) - static_cast<Wide>(b.y - a.y) * (c.x - a.x);
}

// Points on the edge from `from` to `to`, in the order the edge meets them.
void sortAlong(std::vector<GridPoint>& points, GridPoint from, GridPoint to) {
  const auto reach = [&](GridPoint p) {
    return static_cast<Wide>(p.x - from.x) * (to.x - from.x) +
           static_cast<Wide>(p.y - from.y) * (to.y - from.y);
  };
  std::sort(points.begin(), points.end(),
            [&](GridPoint p, GridPoint q) { return reach(p) < reach(q); });
}

int sign(Wide v) {
  return (v > 0) - (v < 0);
}

struct PointHash {
  std::size_t operator()(const GridPoint& p) const {
    const auto x = static_cast<std::uint64_t>(p.x), y = static_cast<std::uint64_t>(p.y);
    return static_cast<std::size_t>((x * 0x9e3779b97f4a7c15ULL) ^ (y + 0x632be59bd9b4e019ULL) ^
                                    (y >> 29));
  }
};

// How often a point is wound round by the rings of each operand.
struct Winding {
  int a = 0;
  int b = 0;
  Winding operator+(Winding w) const { return {a + w.a, b + w.b}; }
  bool operator==(const Winding&) const = default;
};

enum class Rule { nonZero, either, firstOnly };

bool filled(Rule rule, Winding w) {
  switch (rule) {
    case Rule::nonZero:
      return w.a != 0;
    case Rule::either:
      return w.a != 0 || w.b != 0;
    case Rule::firstOnly:
      return w.a != 0 && w.b == 0;
  }
  return false;
}

// An edge from its lower end (left, or below on an upright edge) to its
// upper; `weight` is what it adds to the winding of the points above it:
// +1 for each ring that ran it from a to b, -1 for each that ran it back.
struct Edge {
  GridPoint a;
  GridPoint b;
  Winding weight;
};

Edge edgeBetween(GridPoint from, GridPoint to, Winding w) {
  if (lexLess(from, to)) return {from, to, w};
  return {to, from, {-w.a, -w.b}};
}

// ---- Cutting the edges where they meet --------------------------------------

// p on the segment a-b, strictly between its ends, exactly.
bool inside(const Edge& e, GridPoint p) {
  return p != e.a && p != e.b && cross(e.a, e.b, p) == 0 && !lexLess(p, e.a) && !lexLess(e.b, p);
}

// The point where two edges cross, rounded to the grid: the products of the
// exact orientations are too wide for 128 bits, and a long double's 64 bits
// of fraction keep the rounding exact to far below a step.
GridPoint crossing(const Edge& e, const Edge& f) {
  const auto s = static_cast<long double>(cross(f.a, f.b, e.a));
  const long double t = s / (s - static_cast<long double>(cross(f.a, f.b, e.b)));
  return {
      e.a.x + static_cast<std::int64_t>(std::llround(t * static_cast<long double>(e.b.x - e.a.x))),
      e.a.y + static_cast<std::int64_t>(std::llround(t * static_cast<long double>(e.b.y - e.a.y)))};
}

struct Cut {
  std::size_t edge;
  GridPoint at;
};

// Where e and f meet other than at a shared end: a corner of one inside the
// other, or a crossing. Returns true when they meet.
bool meet(const Edge& e, const Edge& f, std::size_t i, std::size_t j, std::vector<Cut>& cuts) {
  // Neighbours along a ring share an end: then they meet elsewhere only
  // where the far end of one lies on the other, the three ends on one line.
  if (e.a == f.a || e.a == f.b || e.b == f.a || e.b == f.b) {
    const GridPoint shared = e.a == f.a || e.a == f.b ? e.a : e.b;
    const GridPoint farOfE = shared == e.a ? e.b : e.a;
    const GridPoint farOfF = shared == f.a ? f.b : f.a;
    if (cross(shared, farOfE, farOfF) != 0) return false;
  }
  // Most pairs whose boxes overlap lie with one edge wholly on one side of
  // the other's line: then no corner of either lies on the other, and they
  // do not cross.
  const int o1 = sign(cross(e.a, e.b, f.a)), o2 = sign(cross(e.a, e.b, f.b));
  if (o1 * o2 > 0) return false;
  const int o3 = sign(cross(f.a, f.b, e.a)), o4 = sign(cross(f.a, f.b, e.b));
  if (o3 * o4 > 0) return false;
  // A corner on an edge lies on its line.
  bool met = false;
  for (const auto& [p, o] : {std::pair{f.a, o1}, std::pair{f.b, o2}}) {
    if (o == 0 && inside(e, p)) {
      cuts.push_back({i, p});
      met = true;
    }
  }
  for (const auto& [p, o] : {std::pair{e.a, o3}, std::pair{e.b, o4}}) {
    if (o == 0 && inside(f, p)) {
      cuts.push_back({j, p});
      met = true;
    }
  }
  if (met) return true;
  if (o1 * o2 == 0 || o3 * o4 == 0) return false;
  const GridPoint p = crossing(e, f);
  cuts.push_back({i, p});
  cuts.push_back({j, p});
  return true;
}

// A sweep from the left holds the edges the sweep line is on; with many
// edges it runs in bands of the height, each holding the edges that reach
// into it, so that an edge is tested only against the edges beside it.
constexpr std::size_t kEdgesPerBand = 32;
constexpr std::size_t kMostBands = 1024;
// The bands together hold at most this many times the edges (an edge
// across many bands is in each of them).
constexpr std::size_t kBandCopies = 4;

struct Bands {
  std::int64_t bottom = 0;
  std::int64_t height = 1;
  std::size_t count = 1;
  std::size_t of(std::int64_t y) const { return static_cast<std::size_t>((y - bottom) / height); }
};

Bands bandsFor(const std::vector<Edge>& edges) {
  Bands bands;
  if (edges.size() < 2 * kEdgesPerBand) return bands;
  std::int64_t low = edges[0].a.y, high = low;
  for (const Edge& e : edges) {
    low = std::min({low, e.a.y, e.b.y});
    high = std::max({high, e.a.y, e.b.y});
  }
  const auto span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
  for (std::size_t count = std::min(kMostBands, edges.size() / kEdgesPerBand); count > 1;
       count /= 2) {
    const auto height = static_cast<std::int64_t>(span / count + 1);
    const Bands tried{low, height, count};
    std::size_t copies = 0;
    for (const Edge& e : edges) {
      copies += tried.of(std::max(e.a.y, e.b.y)) - tried.of(std::min(e.a.y, e.b.y)) + 1;
    }
    if (copies <= kBandCopies * edges.size()) return tried;
  }
  bands.bottom = low;
  bands.height = static_cast<std::int64_t>(span / 1 + 1);
  return bands;
}

// Every pair of edges whose boxes overlap given to `meets(i, j)`, each
// tested in the band where their common height begins; only pairs with at
// least one fresh edge are tested. False when the budget ran out: more
// pairs looked at, or more of them meeting, than it allows.
// An edge as the sweep of findMeetings holds it: its right end, its span of
// the height and the band where that span begins, beside its number, so
// that the edges beside it are tested without reaching into the edge list.
struct Held {
  std::int64_t right;
  std::int64_t low;
  std::int64_t high;
  std::uint32_t edge;
  std::uint32_t firstBand;
};

template <typename Meets>
bool findMeetings(const std::vector<Edge>& edges, const std::vector<char>& fresh,
                  EdgeBudget& budget, Meets meets) {
  const std::size_t n = edges.size();
  // The edges from the left; sorted as keys beside their numbers, which
  // gives the order a sort of the numbers by their edges' left ends gives.
  struct Left {
    std::int64_t x;
    std::uint32_t edge;
  };
  std::vector<Left> lefts;
  lefts.reserve(n);
  for (std::size_t i = 0; i < n; ++i)
    lefts.push_back({edges[i].a.x, static_cast<std::uint32_t>(i)});
  const auto byLeft = [](const Left& p, const Left& q) { return p.x < q.x; };
  if (!std::is_sorted(lefts.begin(), lefts.end(), byLeft)) {
    std::sort(lefts.begin(), lefts.end(), byLeft);
  }
  const Bands bands = bandsFor(edges);
  // The bands' edges in one list, band after band, each band's from the left.
  std::vector<std::size_t> bandStart(bands.count + 1, 0);
  std::vector<std::uint32_t> inBands(n);
  std::vector<std::uint32_t> firstBand(n, 0);
  if (bands.count == 1) {
    for (std::size_t k = 0; k < n; ++k) inBands[k] = lefts[k].edge;
    bandStart[1] = n;
  } else {
    std::vector<std::uint32_t> lastBand(n);
    for (std::size_t i = 0; i < n; ++i) {
      const Edge& e = edges[i];
      firstBand[i] = static_cast<std::uint32_t>(bands.of(std::min(e.a.y, e.b.y)));
      lastBand[i] = static_cast<std::uint32_t>(bands.of(std::max(e.a.y, e.b.y)));
      for (std::size_t k = firstBand[i]; k <= lastBand[i]; ++k) ++bandStart[k + 1];
    }
    for (std::size_t k = 0; k < bands.count; ++k) bandStart[k + 1] += bandStart[k];
    inBands.resize(bandStart[bands.count]);
    std::vector<std::size_t> fill(bandStart.begin(), bandStart.end() - 1);
    for (const Left& left : lefts) {
      const std::uint32_t i = left.edge;
      for (std::size_t k = firstBand[i]; k <= lastBand[i]; ++k) inBands[fill[k]++] = i;
    }
  }
  // With every edge fresh the list of fresh ones would be the list of all.
  const bool allFresh = std::find(fresh.begin(), fresh.end(), 0) == fresh.end();
  std::vector<Held> active, activeFresh;
  std::size_t meetings = 0;
  for (std::size_t band = 0; band < bands.count; ++band) {
    active.clear();
    activeFresh.clear();
    for (std::size_t at = bandStart[band]; at < bandStart[band + 1]; ++at) {
      const std::uint32_t i = inBands[at];
      const Edge& e = edges[i];
      const Held held{e.b.x, std::min(e.a.y, e.b.y), std::max(e.a.y, e.b.y), i, firstBand[i]};
      const std::int64_t left = e.a.x;
      // A fresh edge meets any edge; an old one only the fresh ones.
      std::vector<Held>& others = fresh[i] ? active : activeFresh;
      for (std::vector<Held>* list : {&active, &activeFresh}) {
        if (allFresh && list == &activeFresh) continue;
        // Every edge held is a pair looked at, whether its box meets or not:
        // edges long across the sweep that no band parts are held by many.
        if (list->size() > budget.pairs) return false;
        budget.pairs -= list->size();
        Held* const first = list->data();
        Held* kept = first;
        if (list != &others) {
          for (const Held& f : *list) {
            if (f.right >= left) *kept++ = f;
          }
        } else {
          for (const Held& f : *list) {
            if (f.right < left) continue;
            *kept++ = f;
            if (f.high < held.low || f.low > held.high) continue;
            // Tested in the band where their common height begins.
            if (std::max(f.firstBand, held.firstBand) != band) continue;
            if (meets(i, f.edge) && ++meetings > budget.meetings) return false;
          }
        }
        list->resize(static_cast<std::size_t>(kept - first));
      }
      active.push_back(held);
      if (fresh[i] && !allFresh) activeFresh.push_back(held);
    }
  }
  budget.meetings -= meetings;
  return true;
}

// The cuts that part every two edges where they meet.
bool findCuts(const std::vector<Edge>& edges, const std::vector<char>& fresh, EdgeBudget& budget,
              std::vector<Cut>& cuts) {
  return findMeetings(edges, fresh, budget, [&](std::size_t i, std::size_t j) {
    return meet(edges[i], edges[j], i, j, cuts);
  });
}

// The edges cut at the given points; pieces carry their edge's weight, and
// `fresh` marks the pieces of edges that were cut.
void applyCuts(std::vector<Edge>& edges, std::vector<Cut>& cuts, std::vector<char>& fresh) {
  std::sort(cuts.begin(), cuts.end(), [](const Cut& p, const Cut& q) { return p.edge < q.edge; });
  std::vector<Edge> out;
  out.reserve(edges.size() + cuts.size());
  fresh.assign(edges.size(), 0);
  std::vector<char> outFresh;
  outFresh.reserve(edges.size() + cuts.size());
  std::vector<GridPoint> along;
  std::size_t c = 0;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const Edge e = edges[i];
    along.clear();
    for (; c < cuts.size() && cuts[c].edge == i; ++c) along.push_back(cuts[c].at);
    if (along.empty()) {
      out.push_back(e);
      outFresh.push_back(0);
      continue;
    }
    sortAlong(along, e.a, e.b);
    GridPoint from = e.a;
    along.push_back(e.b);
    for (GridPoint to : along) {
      if (to == from || (to == e.a)) continue;
      out.push_back(edgeBetween(from, to, e.weight));
      outFresh.push_back(1);
      from = to;
    }
  }
  edges = std::move(out);
  fresh = std::move(outFresh);
}

// Edges laid on each other become one edge with the sum of their weights;
// edges of no weight go. With `onlyFreshUnsorted`, the edges not marked
// fresh already lie in order among themselves (those a cut pass left
// whole): only the fresh pieces are sorted, then the two runs merged.
void mergeEqual(std::vector<Edge>& edges, std::vector<char>& fresh, bool onlyFreshUnsorted) {
  // Sorted as they are, not through their numbers: the edges that compare
  // equal are summed into one, so their order among themselves is lost.
  struct Marked {
    Edge edge;
    char fresh;
  };
  const auto before = [](const Marked& p, const Marked& q) {
    const Edge &e = p.edge, &f = q.edge;
    if (e.a != f.a) return lexLess(e.a, f.a);
    return lexLess(e.b, f.b);
  };
  std::vector<Marked> sorted;
  sorted.reserve(edges.size());
  if (onlyFreshUnsorted) {
    std::vector<Marked> pieces;
    for (std::size_t i = 0; i < edges.size(); ++i) {
      (fresh[i] != 0 ? pieces : sorted).push_back({edges[i], fresh[i]});
    }
    std::sort(pieces.begin(), pieces.end(), before);
    const auto whole = static_cast<std::ptrdiff_t>(sorted.size());
    sorted.insert(sorted.end(), pieces.begin(), pieces.end());
    std::inplace_merge(sorted.begin(), sorted.begin() + whole, sorted.end(), before);
  } else {
    for (std::size_t i = 0; i < edges.size(); ++i) sorted.push_back({edges[i], fresh[i]});
    std::sort(sorted.begin(), sorted.end(), before);
  }
  edges.clear();
  fresh.clear();
  for (std::size_t k = 0; k < sorted.size();) {
    Edge e = sorted[k].edge;
    char isFresh = sorted[k].fresh;
    std::size_t m = k + 1;
    for (; m < sorted.size() && sorted[m].edge.a == e.a && sorted[m].edge.b == e.b; ++m) {
      e.weight = e.weight + sorted[m].edge.weight;
      isFresh |= sorted[m].fresh;
    }
    if (e.weight != Winding{}) {
      edges.push_back(e);
      fresh.push_back(isFresh);
    }
    k = m;
  }
}

constexpr EdgeBudget kNoLimit{std::numeric_limits<std::uint64_t>::max(),
                              std::numeric_limits<std::uint64_t>::max()};

// A crossing rounded to the grid bends both edges by less than a step, which
// can make a new meeting with an edge close by; each pass cuts those.
constexpr int kCuttingPasses = 8;

// The edges cut until none meets another other than at its ends, sorted by
// their lower ends. False when the budget ran out or the passes did not end
// the meetings.
bool cutWhereTheyMeet(std::vector<Edge>& edges, EdgeBudget& budget) {
  std::vector<char> fresh(edges.size(), 1);
  mergeEqual(edges, fresh, false);
  std::vector<Cut> cuts;
  for (int pass = 0; pass < kCuttingPasses; ++pass) {
    cuts.clear();
    if (!findCuts(edges, fresh, budget, cuts)) return false;
    if (cuts.empty()) return true;
    applyCuts(edges, cuts, fresh);
    mergeEqual(edges, fresh, true);
  }
  return false;
}

// ---- The sweep ---------------------------------------------------------------

// Edges that meet only at their ends, in the order they lie on a line
// upright to the sweep: e below f. Each comparison is made where one of
// the two begins, at a point that lies on the other one's span of the
// sweep and not on it.
struct Below {
  const std::vector<Edge>* edges;
  bool operator()(std::size_t i, std::size_t j) const {
    if (i == j) return false;
    const Edge &e = (*edges)[i], &f = (*edges)[j];
    if (e.a == f.a) return cross(e.a, e.b, f.b) > 0;
    if (lexLess(f.a, e.a)) return cross(f.a, f.b, e.a) < 0;
    return cross(e.a, e.b, f.a) > 0;
  }
};

// Its nodes come from a pool that lives as long as one sweep.
using Status = std::pmr::set<std::size_t, Below>;

constexpr std::size_t kNoEdge = std::numeric_limits<std::size_t>::max();

// Visits the edges in the sweep's order: `arrive(edge, below)` as each
// enters the status, with the edge just below it (or kNoEdge), edges starting
// at one point from the lowest up. Edges must be sorted by their lower end.
template <typename Arrive>
void sweep(const std::vector<Edge>& edges, Arrive arrive) {
  const std::size_t n = edges.size();
  // The edges by their upper ends, sorted as keys beside their numbers.
  struct End {
    GridPoint b;
    std::size_t edge;
  };
  std::vector<End> byEnd;
  byEnd.reserve(n);
  for (std::size_t i = 0; i < n; ++i) byEnd.push_back({edges[i].b, i});
  std::sort(byEnd.begin(), byEnd.end(),
            [](const End& p, const End& q) { return lexLess(p.b, q.b); });
  std::vector<std::size_t> ends(n);
  for (std::size_t i = 0; i < n; ++i) ends[i] = byEnd[i].edge;
  std::pmr::monotonic_buffer_resource nodes;
  Status status(Below{&edges}, &nodes);
  std::vector<Status::iterator> where(n, status.end());
  std::vector<std::size_t> group;
  std::size_t s = 0, t = 0;
  while (s < n) {
    const GridPoint p = edges[s].a;
    for (; t < n && !lexLess(p, edges[ends[t]].b); ++t) {
      if (where[ends[t]] != status.end()) status.erase(where[ends[t]]);
    }
    group.clear();
    for (; s < n && edges[s].a == p; ++s) group.push_back(s);
    std::sort(group.begin(), group.end(),
              [&](std::size_t i, std::size_t j) { return cross(p, edges[i].b, edges[j].b) > 0; });
    for (std::size_t e : group) {
      // Two edges the order cannot part lie on each other: where the
      // cutting gave up on that, the second is left out of the status.
      const auto [it, fresh] = status.insert(e);
      if (fresh) where[e] = it;
      arrive(e, it == status.begin() ? kNoEdge : *std::prev(it));
    }
  }
}

// ---- Linking the boundary into rings ----------------------------------------

struct Directed {
  GridPoint from;
  GridPoint to;
};

// Where the direction d lies in the turn counted counter-clockwise from r:
// 0 for r itself (a way straight back), 1 for (0, 180) degrees, 2 for 180,
// 3 for (180, 360).
int halfFrom(GridPoint r, GridPoint d) {
  const GridPoint origin{0, 0};
  const Wide c = cross(origin, r, d);
  if (c > 0) return 1;
  if (c < 0) return 3;
  const Wide dot = static_cast<Wide>(r.x) * d.x + static_cast<Wide>(r.y) * d.y;
  return dot > 0 ? 0 : 2;
}

// Of the edges leaving a point, the first met turning clockwise from the
// way back along the edge that arrived: the one that keeps the same side on
// the left.
std::size_t nextEdge(const std::vector<Directed>& edges, std::size_t first, std::size_t last,
                     const Directed& arrived) {
  if (last - first == 1) return first;
  const GridPoint back{arrived.from.x - arrived.to.x, arrived.from.y - arrived.to.y};
  const GridPoint origin{0, 0};
  std::size_t best = first;
  GridPoint bestDir{};
  int bestHalf = -1;
  for (std::size_t k = first; k < last; ++k) {
    const Directed& d = edges[k];
    const GridPoint dir{d.to.x - d.from.x, d.to.y - d.from.y};
    const int half = halfFrom(back, dir);
    // Largest counter-clockwise turn from `back`: the first clockwise.
    if (half > bestHalf || (half == bestHalf && cross(origin, bestDir, dir) > 0)) {
      best = k;
      bestDir = dir;
      bestHalf = half;
    }
  }
  return best;
}

// The loop without the corners that lie straight on between their
// neighbours.
void dropStraightCorners(GridRing& loop) {
  const std::size_t n = loop.size();
  if (n < 3) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const GridPoint before = kept == 0 ? loop[n - 1] : loop[kept - 1];
    const GridPoint p = loop[i], after = loop[(i + 1) % n];
    const bool straight = cross(before, p, after) == 0 &&
                          static_cast<Wide>(p.x - before.x) * (after.x - p.x) +
                                  static_cast<Wide>(p.y - before.y) * (after.y - p.y) >
                              0;
    if (!straight) loop[kept++] = p;
  }
  loop.resize(kept);
  // The first corner was judged against the last before the others went.
  while (loop.size() >= 3) {
    const std::size_t m = loop.size();
    const GridPoint before = loop[m - 1], p = loop[0], after = loop[1];
    const bool straight = cross(before, p, after) == 0 &&
                          static_cast<Wide>(p.x - before.x) * (after.x - p.x) +
                                  static_cast<Wide>(p.y - before.y) * (after.y - p.y) >
                              0;
    if (!straight) break;
    loop.erase(loop.begin());
  }
}

// A closed walk cut at every point it visits twice into loops that do not;
// only the points marked `meeting` (where more than one edge leaves) can
// be visited twice.
void splitAtRepeats(const std::vector<GridPoint>& walk, const std::vector<char>& meeting,
                    std::vector<GridRing>& loops) {
  std::vector<GridPoint> stack;
  std::unordered_map<GridPoint, std::size_t, PointHash> at;
  for (std::size_t k = 0; k < walk.size(); ++k) {
    const GridPoint p = walk[k];
    if (!meeting[k]) {
      stack.push_back(p);
      continue;
    }
    const auto found = at.find(p);
    if (found == at.end()) {
      at.emplace(p, stack.size());
      stack.push_back(p);
      continue;
    }
    const std::size_t i = found->second;
    GridRing loop(stack.begin() + static_cast<std::ptrdiff_t>(i), stack.end());
    for (std::size_t k = i + 1; k < stack.size(); ++k) at.erase(stack[k]);
    stack.resize(i + 1);
    if (loop.size() >= 3) loops.push_back(std::move(loop));
  }
  if (stack.size() >= 3) loops.push_back(std::move(stack));
}

Wide twiceArea(const GridRing& ring) {
  Wide twice = 0;
  const std::size_t n = ring.size();
  if (n < 3) return 0;
  const GridPoint o = ring[0];
  for (std::size_t i = 1; i + 1 < n; ++i) twice += cross(o, ring[i], ring[i + 1]);
  return twice;
}

// The rings the boundary edges form, each with the filled side on its left.
std::vector<GridRing> linkRings(std::vector<Directed>& edges) {
  std::sort(edges.begin(), edges.end(),
            [](const Directed& p, const Directed& q) { return lexLess(p.from, q.from); });
  const std::size_t n = edges.size();
  // The run of edges leaving each edge's end.
  std::vector<std::pair<std::size_t, std::size_t>> runOf(n);
  for (std::size_t k = 0; k < n;) {
    std::size_t m = k;
    while (m < n && edges[m].from == edges[k].from) ++m;
    for (std::size_t i = k; i < m; ++i) runOf[i] = {k, m};
    k = m;
  }
  // The run leaving each edge's end, found by walking the edges in the
  // order of their ends beside the runs.
  std::vector<std::pair<std::size_t, std::size_t>> onwards(n, {0, 0});
  {
    struct End {
      GridPoint to;
      std::uint32_t edge;
    };
    std::vector<End> byEnd;
    byEnd.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
      byEnd.push_back({edges[i].to, static_cast<std::uint32_t>(i)});
    std::sort(byEnd.begin(), byEnd.end(),
              [](const End& p, const End& q) { return lexLess(p.to, q.to); });
    std::size_t k = 0;
    for (const auto& [p, e] : byEnd) {
      while (k < n && lexLess(edges[k].from, p)) ++k;
      if (k < n && edges[k].from == p) onwards[e] = runOf[k];
    }
  }
  std::vector<char> used(n, 0);
  std::vector<GridRing> rings;
  std::vector<GridPoint> walk;
  std::vector<char> meeting;
  for (std::size_t start = 0; start < n; ++start) {
    if (used[start]) continue;
    walk.clear();
    meeting.clear();
    std::size_t e = start;
    bool closed = false, meets = false;
    while (!used[e]) {
      used[e] = 1;
      walk.push_back(edges[e].from);
      const auto [from, to] = runOf[e];
      meeting.push_back(to - from > 1);
      meets |= to - from > 1;
      const auto [first, last] = onwards[e];
      if (first == last) break;
      e = nextEdge(edges, first, last, edges[e]);
      if (e == start) closed = true;
    }
    if (!closed) continue;
    if (meets) {
      splitAtRepeats(walk, meeting, rings);
    } else if (walk.size() >= 3) {
      rings.push_back(walk);
    }
  }
  return rings;
}

// ---- Holes into the outlines they lie in ------------------------------------

// Each hole given the outline whose face it lies in, by a sweep that finds
// the edge just below its first corner.
void giveHoles(const std::vector<GridRing>& rings, const std::vector<char>& outer,
               std::vector<std::size_t>& owner) {
  const std::size_t n = rings.size();
  std::vector<Edge> edges;
  std::vector<std::size_t> ringOf;
  for (std::size_t r = 0; r < n; ++r) {
    const GridRing& ring = rings[r];
    for (std::size_t i = 0; i < ring.size(); ++i) {
      edges.push_back(edgeBetween(ring[i], ring[(i + 1) % ring.size()], {}));
      ringOf.push_back(r);
    }
  }
  // Sorted by their lower ends as they are, each beside its ring, which
  // gives the order a sort of their numbers by those ends gives.
  struct OfRing {
    Edge edge;
    std::size_t ring;
  };
  std::vector<OfRing> byLow;
  byLow.reserve(edges.size());
  for (std::size_t k = 0; k < edges.size(); ++k) byLow.push_back({edges[k], ringOf[k]});
  std::sort(byLow.begin(), byLow.end(),
            [](const OfRing& p, const OfRing& q) { return lexLess(p.edge.a, q.edge.a); });
  std::vector<Edge> sorted(edges.size());
  std::vector<std::size_t> sortedRing(edges.size());
  for (std::size_t k = 0; k < byLow.size(); ++k) {
    sorted[k] = byLow[k].edge;
    sortedRing[k] = byLow[k].ring;
  }
  std::vector<char> seen(n, 0);
  sweep(sorted, [&](std::size_t e, std::size_t below) {
    const std::size_t r = sortedRing[e];
    if (seen[r]) return;
    // The lower of the two edges at the ring's first corner arrives first.
    seen[r] = 1;
    if (outer[r] || below == kNoEdge) return;
    const std::size_t b = sortedRing[below];
    owner[r] = owner[b];
  });
}

// The rings as areas: counter-clockwise rings are outlines, clockwise ones
// holes, each given to the outline whose face it lies in.
GridArea assemble(std::vector<GridRing>& rings) {
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  const std::size_t n = rings.size();
  std::vector<char> outer(n);
  std::size_t outlines = 0;
  bool holesRunClockwise = true;
  for (std::size_t r = 0; r < n; ++r) {
    const Wide twice = twiceArea(rings[r]);
    outer[r] = twice > 0;
    outlines += outer[r];
    holesRunClockwise &= twice != 0;
  }
  std::vector<std::size_t> owner(n, kNone);  // the outline each ring belongs to
  for (std::size_t r = 0; r < n; ++r) {
    if (outer[r]) owner[r] = r;
  }
  if (outlines == n) {
    // No holes to give.
  } else if (outlines == 1 && holesRunClockwise) {
    // The one outline holds every hole: just below a hole's first corner
    // lies filled area, so the sweep would meet the outline or a hole it
    // holds below each.
    const std::size_t only =
        static_cast<std::size_t>(std::find(outer.begin(), outer.end(), 1) - outer.begin());
    for (std::size_t r = 0; r < n; ++r) owner[r] = only;
  } else {
    giveHoles(rings, outer, owner);
  }
  for (GridRing& ring : rings) dropStraightCorners(ring);
  GridArea area;
  std::vector<std::size_t> slot(n, kNone);
  for (std::size_t r = 0; r < n; ++r) {
    if (!outer[r]) continue;
    slot[r] = area.size();
    area.push_back({std::move(rings[r]), {}});
  }
  for (std::size_t r = 0; r < n; ++r) {
    if (outer[r] || owner[r] == kNone || slot[owner[r]] == kNone) continue;
    area[slot[owner[r]]].holes.push_back(std::move(rings[r]));
  }
  return area;
}

// ---- The operation -----------------------------------------------------------

struct Operand {
  const std::vector<GridRing>* rings;
  Winding unit;
};

void addEdges(const GridRing& ring, Winding w, std::vector<Edge>& edges) {
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    const GridPoint p = ring[i], q = ring[(i + 1) % n];
    if (p != q) edges.push_back(edgeBetween(p, q, w));
  }
}

// `overlapped`, when given, is set when some part is wound round by both
// operands. What the cutting takes is taken from the budget.
std::optional<GridArea> overlay(std::vector<Edge> edges, Rule rule, EdgeBudget& budget,
                                bool* overlapped = nullptr) {
  if (!cutWhereTheyMeet(edges, budget)) return std::nullopt;
  // Sorted by their lower ends already (mergeEqual's order).
  std::vector<Winding> above(edges.size());
  std::vector<Directed> boundary;
  sweep(edges, [&](std::size_t e, std::size_t below) {
    const Winding under = below == kNoEdge ? Winding{} : above[below];
    above[e] = under + edges[e].weight;
    if (overlapped && ((above[e].a != 0 && above[e].b != 0) || (under.a != 0 && under.b != 0))) {
      *overlapped = true;
    }
    const bool over = filled(rule, above[e]), beneath = filled(rule, under);
    if (over == beneath) return;
    if (over) {
      boundary.push_back({edges[e].a, edges[e].b});
    } else {
      boundary.push_back({edges[e].b, edges[e].a});
    }
  });
  std::vector<GridRing> rings = linkRings(boundary);
  return assemble(rings);
}

// A ring of an area, run the way its role asks whatever way it was given.
void addArea(const GridArea& area, Winding w, std::vector<Edge>& edges) {
  for (const GridPolygon& polygon : area) {
    const Winding outward = twiceArea(polygon.outer) >= 0 ? w : Winding{-w.a, -w.b};
    addEdges(polygon.outer, outward, edges);
    for (const GridRing& hole : polygon.holes) {
      const Winding inward = twiceArea(hole) <= 0 ? w : Winding{-w.a, -w.b};
      addEdges(hole, inward, edges);
    }
  }
}

// ---- Cutting holes open -------------------------------------------------------

// A height on an upright line as a whole part and a fraction of a common
// denominator, so that two heights compare exactly.
struct Height {
  Wide whole;
  Wide part;  // 0 <= part < over
  Wide over;  // > 0
};

Height heightOf(Wide numerator, Wide denominator) {
  Wide whole = numerator / denominator, part = numerator % denominator;
  if (part < 0) {
    part += denominator;
    whole -= 1;
  }
  return {whole, part, denominator};
}

// a < b
bool lower(const Height& a, const Height& b) {
  if (a.whole != b.whole) return a.whole < b.whole;
  return a.part * b.over < b.part * a.over;
}

// The height at x of an edge whose span of the sweep holds x, and not
// upright: y = (a.y * dx + (x - a.x) * dy) / dx.
Height heightAt(const Edge& e, std::int64_t x) {
  const Wide dx = e.b.x - e.a.x, dy = e.b.y - e.a.y;
  return heightOf(static_cast<Wide>(e.a.y) * dx + static_cast<Wide>(x - e.a.x) * dy, dx);
}

std::int64_t nearestWhole(const Height& h) {
  return static_cast<std::int64_t>(h.whole + (2 * h.part >= h.over ? 1 : 0));
}

// A ray from a hole's highest corner up, or from its lowest down, to the
// nearest edge it meets.
struct Ray {
  GridPoint from;
  bool up;
  std::size_t ring;
};

struct Hit {
  std::size_t edge;
  GridPoint at;
};

// Where each ray first meets an edge other than at its own start: found
// by a sweep from the left that holds the edges whose span holds the
// sweep line. None for a ray that meets nothing.
std::vector<std::optional<Hit>> shoot(const std::vector<Edge>& edges,
                                      const std::vector<std::size_t>& ringOf,
                                      const std::vector<Ray>& rays) {
  std::vector<std::size_t> byLeft(edges.size()), byX(rays.size());
  std::iota(byLeft.begin(), byLeft.end(), std::size_t{0});
  std::iota(byX.begin(), byX.end(), std::size_t{0});
  std::sort(byLeft.begin(), byLeft.end(),
            [&](std::size_t p, std::size_t q) { return edges[p].a.x < edges[q].a.x; });
  std::sort(byX.begin(), byX.end(),
            [&](std::size_t p, std::size_t q) { return rays[p].from.x < rays[q].from.x; });
  std::vector<std::optional<Hit>> hits(rays.size());
  std::vector<std::size_t> active;
  std::size_t next = 0;
  for (std::size_t r : byX) {
    const Ray& ray = rays[r];
    const std::int64_t x = ray.from.x;
    for (; next < byLeft.size() && edges[byLeft[next]].a.x <= x; ++next) {
      active.push_back(byLeft[next]);
    }
    std::optional<Height> best;
    std::size_t bestEdge = 0;
    std::size_t kept = 0;
    for (std::size_t j : active) {
      const Edge& e = edges[j];
      if (e.b.x < x) continue;
      active[kept++] = j;
      Height h{};
      if (e.a == ray.from || e.b == ray.from) {
        // The hole's own edges start the ray; another ring's corner there
        // already joins the two.
        if (ringOf[j] == ray.ring) continue;
        h = heightOf(ray.from.y, 1);
      } else if (e.a.x == e.b.x) {
        // Upright: the ray meets its nearer end, or starts on it.
        const std::int64_t lo = e.a.y, hi = e.b.y;
        if (ray.from.y > lo && ray.from.y < hi) {
          h = heightOf(ray.from.y, 1);
        } else if (ray.up && lo > ray.from.y) {
          h = heightOf(lo, 1);
        } else if (!ray.up && hi < ray.from.y) {
          h = heightOf(hi, 1);
        } else {
          continue;
        }
      } else {
        h = heightAt(e, x);
        const Height start = heightOf(ray.from.y, 1);
        if (ray.up ? lower(h, start) : lower(start, h)) continue;
      }
      if (!best || (ray.up ? lower(h, *best) : lower(*best, h))) {
        best = h;
        bestEdge = j;
      }
    }
    active.resize(kept);
    if (best) hits[r] = Hit{bestEdge, {x, nearestWhole(*best)}};
  }
  return hits;
}

// The ring run so that the area lies on its left: counter-clockwise for an
// outline, clockwise for a hole.
GridRing runWith(const GridRing& ring, bool counterClockwise) {
  GridRing out = ring;
  out.erase(std::unique(out.begin(), out.end()), out.end());
  while (out.size() > 1 && out.back() == out.front()) out.pop_back();
  if ((twiceArea(out) > 0) != counterClockwise) std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace

std::optional<GridArea> filledAreaWithin(const std::vector<GridRing>& rings, EdgeBudget& budget) {
  std::vector<Edge> edges;
  for (const GridRing& ring : rings) addEdges(ring, {1, 0}, edges);
  return overlay(std::move(edges), Rule::nonZero, budget);
}

GridArea filledArea(const std::vector<GridRing>& rings) {
  EdgeBudget unlimited = kNoLimit;
  return filledAreaWithin(rings, unlimited).value_or(GridArea{});
}

GridArea united(const GridArea& a, const GridArea& b) {
  std::vector<Edge> edges;
  addArea(a, {1, 0}, edges);
  addArea(b, {0, 1}, edges);
  EdgeBudget unlimited = kNoLimit;
  return overlay(std::move(edges), Rule::either, unlimited).value_or(GridArea{});
}

GridArea subtracted(const GridArea& a, const GridArea& b) {
  std::vector<Edge> edges;
  addArea(a, {1, 0}, edges);
  addArea(b, {0, 1}, edges);
  EdgeBudget unlimited = kNoLimit;
  return overlay(std::move(edges), Rule::firstOnly, unlimited).value_or(GridArea{});
}

namespace {

// The area whose edges are given, less the non-zero fill of the cutters.
std::optional<AreaLess> lessCutters(std::vector<Edge> edges, const std::vector<GridRing>& cutters,
                                    EdgeBudget& budget) {
  for (const GridRing& ring : cutters) addEdges(ring, {0, 1}, edges);
  AreaLess result;
  std::optional<GridArea> kept = overlay(std::move(edges), Rule::firstOnly, budget, &result.cut);
  if (!kept) return std::nullopt;
  result.kept = std::move(*kept);
  return result;
}

}  // namespace

std::optional<AreaLess> filledLessWithin(const std::vector<GridRing>& rings,
                                         const std::vector<GridRing>& cutters, EdgeBudget& budget) {
  std::vector<Edge> edges;
  for (const GridRing& ring : rings) addEdges(ring, {1, 0}, edges);
  return lessCutters(std::move(edges), cutters, budget);
}

AreaLess filledLess(const std::vector<GridRing>& rings, const std::vector<GridRing>& cutters) {
  EdgeBudget unlimited = kNoLimit;
  return filledLessWithin(rings, cutters, unlimited).value_or(AreaLess{});
}

AreaLess areaLess(const GridArea& area, const std::vector<GridRing>& cutters) {
  std::vector<Edge> edges;
  addArea(area, {1, 0}, edges);
  EdgeBudget unlimited = kNoLimit;
  return lessCutters(std::move(edges), cutters, unlimited).value_or(AreaLess{});
}

GridBox boxOf(const GridRing& ring) {
  if (ring.empty()) return {};
  GridBox box{ring[0], ring[0]};
  for (const GridPoint& p : ring) {
    box.low.x = std::min(box.low.x, p.x);
    box.low.y = std::min(box.low.y, p.y);
    box.high.x = std::max(box.high.x, p.x);
    box.high.y = std::max(box.high.y, p.y);
  }
  return box;
}

GridBox boxOf(const GridArea& area) {
  GridBox box{};
  bool any = false;
  for (const GridPolygon& polygon : area) {
    if (polygon.outer.empty()) continue;
    const GridBox b = boxOf(polygon.outer);
    if (!any) {
      box = b;
      any = true;
      continue;
    }
    box.low.x = std::min(box.low.x, b.low.x);
    box.low.y = std::min(box.low.y, b.low.y);
    box.high.x = std::max(box.high.x, b.high.x);
    box.high.y = std::max(box.high.y, b.high.y);
  }
  return box;
}

bool boxesMeet(const GridBox& a, const GridBox& b) {
  return a.low.x <= b.high.x && b.low.x <= a.high.x && a.low.y <= b.high.y && b.low.y <= a.high.y;
}

std::vector<GridRing> holeFreePieces(const GridPolygon& polygon) {
  std::vector<GridRing> rings{runWith(polygon.outer, true)};
  for (const GridRing& hole : polygon.holes) rings.push_back(runWith(hole, false));
  std::erase_if(rings, [](const GridRing& r) { return r.size() < 3 || twiceArea(r) == 0; });
  if (rings.empty() || twiceArea(rings[0]) <= 0) return {};
  if (rings.size() == 1) return rings;
  // Each hole is opened by a cut straight up from its highest corner and
  // one straight down from its lowest to the nearest edge: the cuts down
  // join every hole to the outline, a chain of holes at a time, and each
  // cut up then parts a piece.
  std::vector<Edge> edges;
  std::vector<std::size_t> ringOf;
  std::vector<Directed> ringEdges;
  for (std::size_t r = 0; r < rings.size(); ++r) {
    const GridRing& ring = rings[r];
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const GridPoint p = ring[i], q = ring[(i + 1) % ring.size()];
      edges.push_back(edgeBetween(p, q, {}));
      ringOf.push_back(r);
      ringEdges.push_back({p, q});
    }
  }
  std::vector<Ray> rays;
  for (std::size_t r = 1; r < rings.size(); ++r) {
    const auto [low, high] = std::minmax_element(
        rings[r].begin(), rings[r].end(), [](GridPoint p, GridPoint q) { return p.y < q.y; });
    rays.push_back({*high, true, r});
    rays.push_back({*low, false, r});
  }
  const std::vector<std::optional<Hit>> hits = shoot(edges, ringOf, rays);
  std::vector<std::vector<GridPoint>> splits(edges.size());
  // A corner of one ring on another's edge (a hole touching the outline)
  // becomes a corner of both, so that the pieces part there.
  {
    std::vector<Cut> touches;
    EdgeBudget budget = kNoLimit;
    findCuts(edges, std::vector<char>(edges.size(), 1), budget, touches);
    for (const Cut& t : touches) splits[t.edge].push_back(t.at);
  }
  std::vector<std::pair<GridPoint, GridPoint>> cuts;
  for (std::size_t k = 0; k < rays.size(); ++k) {
    if (!hits[k]) continue;
    const Hit& hit = *hits[k];
    const Edge& e = edges[hit.edge];
    // A ray that meets an edge less than half a step away meets it at its
    // start: the edge is bent to touch the hole there.
    const GridPoint at = hit.at.y == rays[k].from.y ? rays[k].from : hit.at;
    if (at != e.a && at != e.b) splits[hit.edge].push_back(at);
    if (at == rays[k].from) continue;
    auto cut = std::minmax(rays[k].from, at, lexLess);
    cuts.emplace_back(cut.first, cut.second);
  }
  std::sort(cuts.begin(), cuts.end(), [](const auto& p, const auto& q) {
    return p.first != q.first ? lexLess(p.first, q.first) : lexLess(p.second, q.second);
  });
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  std::vector<Directed> directed;
  for (std::size_t i = 0; i < ringEdges.size(); ++i) {
    const Directed d = ringEdges[i];
    std::vector<GridPoint>& along = splits[i];
    if (along.empty()) {
      directed.push_back(d);
      continue;
    }
    sortAlong(along, d.from, d.to);
    along.erase(std::unique(along.begin(), along.end()), along.end());
    GridPoint from = d.from;
    for (GridPoint p : along) {
      directed.push_back({from, p});
      from = p;
    }
    directed.push_back({from, d.to});
  }
  for (const auto& [p, q] : cuts) {
    directed.push_back({p, q});
    directed.push_back({q, p});
  }
  std::vector<GridRing> pieces = linkRings(directed);
  std::erase_if(pieces, [](const GridRing& r) { return twiceArea(r) <= 0; });
  for (GridRing& piece : pieces) dropStraightCorners(piece);
  return pieces;
}

namespace {

// Edges of a ring that meet other than neighbours at their shared corner.
bool ringEdgesMeet(const GridRing& ring, std::size_t i, std::size_t j) {
  const std::size_t n = ring.size();
  const GridPoint a = ring[i], b = ring[(i + 1) % n], c = ring[j], d = ring[(j + 1) % n];
  const bool next = (i + 1) % n == j, before = (j + 1) % n == i;
  if (!next && !before && (a == c || a == d || b == c || b == d)) return true;
  // Neighbours: the far end of one on the other folds it back, which takes
  // the three corners on one line.
  if (next && cross(a, b, d) != 0) return false;
  if (before && cross(a, b, c) != 0) return false;
  const Edge e = edgeBetween(a, b, {}), f = edgeBetween(c, d, {});
  if (next) return inside(e, d) || inside(f, a);
  if (before) return inside(e, c) || inside(f, b);
  // One edge wholly on one side of the other's line: they do not meet.
  const int o1 = sign(cross(a, b, c)), o2 = sign(cross(a, b, d));
  if (o1 * o2 > 0) return false;
  const int o3 = sign(cross(c, d, a)), o4 = sign(cross(c, d, b));
  if (o3 * o4 > 0) return false;
  if ((o1 == 0 && inside(e, c)) || (o2 == 0 && inside(e, d))) return true;
  if ((o3 == 0 && inside(f, a)) || (o4 == 0 && inside(f, b))) return true;
  return o1 * o2 < 0 && o3 * o4 < 0;
}

// Rings of up to this many corners are tested pair by pair, the boxes of
// the two edges first: edges whose boxes lie apart do not meet.
constexpr std::size_t kSmallRing = 48;

// True when the ring turns the same way at every corner, none straight on,
// and its edges' directions go round once: a convex ring, which meets
// itself nowhere. A ring that turns one way throughout but goes round more
// than once (a star) is not.
bool turnsOnceOneWay(const GridRing& ring) {
  const std::size_t n = ring.size();
  // The half of the turn a direction lies in: [0, 180) degrees or [180, 360).
  const auto upper = [](GridPoint from, GridPoint to) {
    return to.y > from.y || (to.y == from.y && to.x > from.x);
  };
  int turn = 0;
  std::size_t halvesCrossed = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const GridPoint p = ring[i], q = ring[(i + 1) % n], r = ring[(i + 2) % n];
    const int s = sign(cross(p, q, r));
    if (s == 0 || (turn != 0 && s != turn)) return false;
    turn = s;
    // Each turn is less than half a turn, so it crosses at most one of the
    // two borders between the halves; going round once crosses both.
    if (upper(p, q) != upper(q, r)) ++halvesCrossed;
  }
  return halvesCrossed == 2;
}

}  // namespace

bool isSimpleRing(const GridRing& ring) {
  const std::size_t n = ring.size();
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (ring[i] == ring[(i + 1) % n]) return false;
  }
  // Most outlines a board draws are convex: a pad, a disc in steps.
  if (turnsOnceOneWay(ring)) return true;
  if (n <= kSmallRing) {
    // The edges from the left, each tested against those that begin
    // before it ends.
    std::array<GridBox, kSmallRing> boxes;
    std::array<std::uint8_t, kSmallRing> order;
    for (std::size_t i = 0; i < n; ++i) {
      const GridPoint p = ring[i], q = ring[(i + 1) % n];
      boxes[i] = {{std::min(p.x, q.x), std::min(p.y, q.y)},
                  {std::max(p.x, q.x), std::max(p.y, q.y)}};
      std::size_t k = i;
      for (; k > 0 && boxes[order[k - 1]].low.x > boxes[i].low.x; --k) order[k] = order[k - 1];
      order[k] = static_cast<std::uint8_t>(i);
    }
    for (std::size_t a = 0; a < n; ++a) {
      const GridBox& box = boxes[order[a]];
      for (std::size_t b = a + 1; b < n && boxes[order[b]].low.x <= box.high.x; ++b) {
        const GridBox& other = boxes[order[b]];
        if (other.low.y <= box.high.y && box.low.y <= other.high.y &&
            ringEdgesMeet(ring, std::min(order[a], order[b]), std::max(order[a], order[b]))) {
          return false;
        }
      }
    }
    return true;
  }
  std::vector<Edge> edges;
  edges.reserve(n);
  for (std::size_t i = 0; i < n; ++i) edges.push_back(edgeBetween(ring[i], ring[(i + 1) % n], {}));
  EdgeBudget budget{0, kNoLimit.pairs};
  return findMeetings(edges, std::vector<char>(n, 1), budget,
                      [&](std::size_t i, std::size_t j) { return ringEdgesMeet(ring, i, j); });
}

double twiceSignedArea(const GridRing& ring) {
  return static_cast<double>(twiceArea(ring));
}

}  // namespace plotvex::exact
