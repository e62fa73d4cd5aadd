// Where a closed outline meets itself: the test for a simple outline, and the cut at every meeting.
#include "exact/eagle/outline_noding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>

namespace plotvex::exact::script {

namespace {

// Products of grid differences pass the range of 64 bits on a large board.
using Wide = __int128;

Wide orientation(FixedPoint a, FixedPoint b, FixedPoint c) {
  return static_cast<Wide>(b.x - a.x) * (c.y - a.y) - static_cast<Wide>(b.y - a.y) * (c.x - a.x);
}

int sign(Wide v) {
  return (v > 0) - (v < 0);
}

// p on the closed segment a-b, given that the three are in one line.
bool withinSpan(FixedPoint a, FixedPoint b, FixedPoint p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

bool onSegment(FixedPoint a, FixedPoint b, FixedPoint p) {
  return orientation(a, b, p) == 0 && withinSpan(a, b, p);
}

struct Edge {
  FixedPoint a, b;
  Fixed left() const { return std::min(a.x, b.x); }
  Fixed right() const { return std::max(a.x, b.x); }
  Fixed low() const { return std::min(a.y, b.y); }
  Fixed high() const { return std::max(a.y, b.y); }
};

// The points where edges i and j meet that are not yet corners of both,
// given to `add` as (edge, point). Returns true when they meet at all
// beyond the shared end of neighbours.
template <typename Add>
bool meet(const Edge& e, const Edge& f, std::size_t i, std::size_t j, bool neighbours, Add add) {
  bool met = false;
  auto touch = [&](std::size_t edge, const Edge& on, FixedPoint p) {
    if (p == on.a || p == on.b || !onSegment(on.a, on.b, p)) return;
    met = true;
    add(edge, p);
  };
  touch(j, f, e.a);
  touch(j, f, e.b);
  touch(i, e, f.a);
  touch(i, e, f.b);
  if (neighbours) return met;
  if (e.a == f.a || e.a == f.b || e.b == f.a || e.b == f.b) return true;
  const int o1 = sign(orientation(e.a, e.b, f.a)), o2 = sign(orientation(e.a, e.b, f.b));
  const int o3 = sign(orientation(f.a, f.b, e.a)), o4 = sign(orientation(f.a, f.b, e.b));
  if (o1 * o2 < 0 && o3 * o4 < 0) {
    const long double s = static_cast<long double>(orientation(f.a, f.b, e.a));
    const long double t = s / (s - static_cast<long double>(orientation(f.a, f.b, e.b)));
    const FixedPoint p{e.a.x + static_cast<Fixed>(std::llround(t * (e.b.x - e.a.x))),
                       e.a.y + static_cast<Fixed>(std::llround(t * (e.b.y - e.a.y)))};
    add(i, p);
    add(j, p);
    return true;
  }
  return met;
}

// A damaged file's region of a million random points meets itself almost
// everywhere: cutting it would take hours and gigabytes, so the search
// gives up past these many meetings or pair tests.
constexpr std::size_t kMostMeetings = 5000;
constexpr std::uint64_t kMostPairTests = 50'000'000;

// Every pair of edges whose boxes overlap, found by a sweep from the left.
// Returns whether any meet; gaveUp is set where the search stopped early.
template <typename Add>
bool findMeetings(const GridRing& ring, bool stopAtFirst, Add add, bool& gaveUp) {
  const std::size_t n = ring.size();
  std::vector<Edge> edges(n);
  for (std::size_t i = 0; i < n; ++i) edges[i] = {ring[i], ring[(i + 1) % n]};
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [&](std::size_t p, std::size_t q) { return edges[p].left() < edges[q].left(); });
  bool any = false;
  std::size_t meetings = 0;
  std::uint64_t tests = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = order[k];
    const Edge& e = edges[i];
    for (std::size_t m = k + 1; m < n && edges[order[m]].left() <= e.right(); ++m) {
      if (++tests > kMostPairTests) {
        gaveUp = true;
        return true;
      }
      const std::size_t j = order[m];
      const Edge& f = edges[j];
      if (f.low() > e.high() || f.high() < e.low()) continue;
      const bool neighbours = (i + 1) % n == j || (j + 1) % n == i;
      if (meet(e, f, i, j, neighbours, add)) {
        any = true;
        if (stopAtFirst) return true;
        if (++meetings > kMostMeetings) {
          gaveUp = true;
          return true;
        }
      }
    }
  }
  return any;
}

}  // namespace

bool isSimpleRing(const GridRing& ring) {
  if (ring.size() < 3) return false;
  bool gaveUp = false;
  return !findMeetings(
      ring, true, [](std::size_t, FixedPoint) {}, gaveUp);
}

std::optional<GridRing> nodedRing(const GridRing& ring) {
  const std::size_t n = ring.size();
  if (n < 3) return ring;
  std::vector<std::vector<FixedPoint>> splits(n);
  bool gaveUp = false;
  findMeetings(
      ring, false, [&](std::size_t edge, FixedPoint p) { splits[edge].push_back(p); }, gaveUp);
  if (gaveUp) return std::nullopt;
  GridRing out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const FixedPoint a = ring[i], b = ring[(i + 1) % n];
    std::vector<FixedPoint>& along = splits[i];
    auto distance = [a](FixedPoint p) {
      return std::abs(static_cast<long double>(p.x - a.x)) +
             std::abs(static_cast<long double>(p.y - a.y));
    };
    std::sort(along.begin(), along.end(),
              [&](FixedPoint p, FixedPoint q) { return distance(p) < distance(q); });
    out.push_back(a);
    for (const FixedPoint& p : along) {
      if (p != out.back() && p != b) out.push_back(p);
    }
  }
  return out;
}

}  // namespace plotvex::exact::script
