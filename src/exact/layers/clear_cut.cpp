// The clear shapes of a file cut out of the dark shapes drawn before them.
#include "exact/layers/clear_cut.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include "exact/shapes/extent.h"
#include "exact/shapes/limit_reached.h"
#include "exact/shapes/polygon_ops.h"

namespace plotvex::exact {

namespace {

// Boxes are a hair larger than their shapes, so that shapes that only
// touch are still looked at.
constexpr double kBoxMarginMm = 0.001;
// The index has at most this many cells a side, and a box that covers more
// cells than this is looked at by every query instead.
constexpr std::size_t kMostCellsPerAxis = 512;
constexpr std::size_t kMostCellsPerBox = 256;

Extent boxOf(const Shape& shape) {
  Extent box;
  extend(box, shape);
  if (!box.empty()) {
    box.left -= kBoxMarginMm;
    box.bottom -= kBoxMarginMm;
    box.right += kBoxMarginMm;
    box.top += kBoxMarginMm;
  }
  return box;
}

bool meet(const Extent& a, const Extent& b) {
  return !a.empty() && !b.empty() && a.left <= b.right && b.left <= a.right && a.bottom <= b.top &&
         b.bottom <= a.top;
}

// The dark objects drawn so far, found by where they lie: a grid of cells
// over the whole image, each listing the objects whose boxes meet it.
class BoxIndex {
 public:
  BoxIndex(const Extent& whole, std::size_t count) : whole_(whole) {
    const auto side = static_cast<std::size_t>(std::sqrt(static_cast<double>(count)));
    cells_ = std::clamp<std::size_t>(side, 1, kMostCellsPerAxis);
    width_ = std::max((whole.right - whole.left) / static_cast<double>(cells_), 1e-9);
    height_ = std::max((whole.top - whole.bottom) / static_cast<double>(cells_), 1e-9);
    grid_.resize(cells_ * cells_);
  }

  void insert(std::size_t item, const Extent& box) {
    if (box.empty()) return;
    const Span s = span(box);
    if (s.count() > kMostCellsPerBox) {
      large_.push_back(item);
      return;
    }
    for (std::size_t y = s.y0; y <= s.y1; ++y) {
      for (std::size_t x = s.x0; x <= s.x1; ++x) grid_[y * cells_ + x].push_back(item);
    }
    all_.push_back(item);
  }

  // Every live item whose cell meets the box, each once (marked in `seen`
  // with `stamp`), appended to `found`; the items `alive` turns down leave
  // the lists they are met in, so that none is passed over twice.
  template <typename Alive>
  void query(const Extent& box, std::vector<std::uint32_t>& seen, std::uint32_t stamp,
             std::vector<std::size_t>& found, const Alive& alive) {
    if (box.empty()) return;
    const auto take = [&](std::vector<std::size_t>& items) {
      std::erase_if(items, [&](std::size_t item) { return !alive(item); });
      for (std::size_t item : items) {
        if (seen[item] == stamp) continue;
        seen[item] = stamp;
        found.push_back(item);
      }
    };
    take(large_);
    const Span s = span(box);
    if (s.count() > kMostCellsPerBox) {
      take(all_);
      return;
    }
    for (std::size_t y = s.y0; y <= s.y1; ++y) {
      for (std::size_t x = s.x0; x <= s.x1; ++x) take(grid_[y * cells_ + x]);
    }
  }

 private:
  struct Span {
    std::size_t x0, y0, x1, y1;
    std::size_t count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
  };

  std::size_t cellOf(double at, double from, double size) const {
    const double k = std::floor((at - from) / size);
    if (!(k > 0)) return 0;
    return std::min(cells_ - 1, static_cast<std::size_t>(std::min(k, 1e9)));
  }

  Span span(const Extent& box) const {
    return {cellOf(box.left, whole_.left, width_), cellOf(box.bottom, whole_.bottom, height_),
            cellOf(box.right, whole_.left, width_), cellOf(box.top, whole_.bottom, height_)};
  }

  Extent whole_;
  std::size_t cells_ = 1;
  double width_ = 1;
  double height_ = 1;
  std::vector<std::vector<std::size_t>> grid_;
  std::vector<std::size_t> large_;
  std::vector<std::size_t> all_;
};

// A round stroke of several segments split where its segments meet the
// clear run and where they do not, each part a stroke of its own; none when
// it is not such a stroke or every segment is on one side.
template <typename Meets>
std::vector<Object> strokeParts(const Object& object, const Meets& meetsRun) {
  const Stroke* stroke = std::get_if<Stroke>(&object.shape);
  if (!stroke || stroke->pen.kind != Pen::Kind::circle || stroke->path.segments.size() < 2) {
    return {};
  }
  std::vector<Object> parts;
  Point from = stroke->path.start;
  bool partTouched = false;
  for (const Segment& s : stroke->path.segments) {
    Stroke one{{from, {s}}, stroke->pen};
    const bool touched = meetsRun(boxOf(one));
    Stroke* open = parts.empty() ? nullptr : &std::get<Stroke>(parts.back().shape);
    if (open && touched == partTouched) {
      open->path.segments.push_back(s);
    } else {
      Object part = object;
      part.shape = std::move(one);
      parts.push_back(std::move(part));
      partTouched = touched;
    }
    from = s.to;
  }
  if (parts.size() < 2) return {};
  return parts;
}

void grow(Extent& whole, const Extent& box) {
  if (box.empty()) return;
  whole.left = std::min(whole.left, box.left);
  whole.bottom = std::min(whole.bottom, box.bottom);
  whole.right = std::max(whole.right, box.right);
  whole.top = std::max(whole.top, box.top);
}

std::size_t cornersOf(const std::vector<GridRing>& rings) {
  std::size_t corners = 0;
  for (const GridRing& ring : rings) corners += ring.size();
  return corners;
}

// A clear area is joined to the pieces under it only while they have at
// most this many corners, or this many times its own: what is joined again
// and again stays small, and a large piece is left as it is.
constexpr std::size_t kMostJoinedCorners = 1024;
constexpr std::size_t kJoinedPerOwnCorner = 4;
// More pieces than this under a dark object, as many of them having cut
// one before, are joined before they cut it.
constexpr std::size_t kManyPieces = 32;
// One cut or join gives up past these many meetings of edges, or pairs of
// edges looked at for one, whatever the limits of the whole cut: a dark
// object drawn over itself a thousand times on one spot meets itself
// millions of times, a real one some thousands.
constexpr std::uint64_t kMostMeetingsPerCut = 1'000'000;
constexpr std::uint64_t kMostPairTestsPerCut = 200'000'000;

constexpr std::uint64_t orNoLimit(std::uint64_t limit) {
  return limit != 0 ? limit : std::numeric_limits<std::uint64_t>::max();
}

// Everything drawn clear after the object the cut has come back to, as
// pieces that may overlap, each the rings of one area whose non-zero fill
// is that area: one clear object's, or a clear object joined to the pieces
// of later runs under it, so that clear shapes drawn over each other run
// after run are one piece, and a dark object is cut by each clear place once.
class ClearAfter {
 public:
  ClearAfter(const Extent& whole, std::size_t count, const RingGrid& grid, const CutLimits& limits)
      : index_(whole, count),
        grid_(grid),
        workLeft_(orNoLimit(limits.corners)),
        edgeWorkLeft_{orNoLimit(limits.meetings), orNoLimit(limits.pairs)} {}

  // The clear objects added from here on are one run: none is joined to another.
  void beginRun() { ++run_; }

  void add(const Object& object, const Extent& box, std::size_t order) {
    std::vector<GridRing> rings;
    appendRings(object.shape, grid_, rings);
    if (rings.empty()) return;
    // Rings that cross themselves may wind round a place the wrong way:
    // their fill is taken first, so that no piece takes from another.
    if (!std::all_of(rings.begin(), rings.end(), isSimpleRing)) {
      charge(cornersOf(rings), object);
      rings = ringsOf(filledWithin(rings, object));
      if (rings.empty()) return;
    }
    const std::size_t own = cornersOf(rings);
    const std::size_t most = std::max(kMostJoinedCorners, kJoinedPerOwnCorner * own);
    std::vector<std::size_t> under = meeting(box);
    std::erase_if(
        under, [&](std::size_t p) { return pieces_[p].run == run_ || pieces_[p].corners > most; });
    if (under.empty()) {
      place({std::move(rings), box, own, run_, order, true, false, {}});
      return;
    }
    place({std::move(rings), box, own, run_, order, true, false, {}});
    under.push_back(pieces_.size() - 1);
    join(under, object);
  }

  bool meets(const Extent& box) { return !meeting(box).empty(); }

  // What is left of the object once every piece under it is taken out.
  AreaLess cut(const Object& object, const Extent& box) {
    std::vector<std::size_t> under = meeting(box);
    // Many pieces that have cut before will cut again: they are joined
    // first, and each object under them is cut by what they make.
    const auto usedBefore = [&](std::size_t p) { return pieces_[p].used; };
    if (under.size() > kManyPieces && static_cast<std::size_t>(std::count_if(
                                          under.begin(), under.end(), usedBefore)) > kManyPieces) {
      join(under, object);
      under = meeting(box);
    }
    for (std::size_t p : under) pieces_[p].used = true;
    std::sort(under.begin(), under.end(),
              [&](std::size_t a, std::size_t b) { return pieces_[a].order < pieces_[b].order; });
    std::vector<GridRing> own;
    appendRings(object.shape, grid_, own);
    if (own.empty() || under.empty()) return {};
    // A ring wholly beside the object winds round no point of it: only the
    // rings whose boxes meet the object's cut it.
    GridBox reach = plotvex::exact::boxOf(own.front());
    std::size_t corners = 0;
    for (const GridRing& ring : own) {
      const GridBox b = plotvex::exact::boxOf(ring);
      reach = {{std::min(reach.low.x, b.low.x), std::min(reach.low.y, b.low.y)},
               {std::max(reach.high.x, b.high.x), std::max(reach.high.y, b.high.y)}};
      corners += ring.size();
    }
    std::vector<GridRing> cutters;
    for (std::size_t p : under) {
      const Piece& piece = pieces_[p];
      for (std::size_t r = 0; r < piece.rings.size(); ++r) {
        if (!boxesMeet(piece.ringBoxes[r], reach)) continue;
        cutters.push_back(piece.rings[r]);
        corners += piece.rings[r].size();
      }
    }
    charge(corners, object);
    if (cutters.empty()) return {};
    AreaLess rest =
        within(object, [&](EdgeBudget& budget) { return filledLessWithin(own, cutters, budget); });
    // What is left is kept until the end and written: it counts too.
    charge(cornersOf(ringsOf(rest.kept)), object);
    return rest;
  }

 private:
  struct Piece {
    std::vector<GridRing> rings;
    Extent box;
    std::size_t corners = 0;
    std::size_t run = 0;
    // Pieces cut a dark object in the order their clear objects come.
    std::size_t order = 0;
    bool alive = true;
    bool used = false;
    std::vector<GridBox> ringBoxes;
  };

  // The pieces as the pieces of their union, which belong to the run now
  // added and come where the first of them came.
  void join(const std::vector<std::size_t>& joined, const Object& object) {
    std::vector<GridRing> rings;
    std::size_t corners = 0;
    std::size_t order = pieces_[joined.front()].order;
    for (std::size_t p : joined) {
      corners += pieces_[p].corners;
      rings.insert(rings.end(), pieces_[p].rings.begin(), pieces_[p].rings.end());
      order = std::min(order, pieces_[p].order);
      pieces_[p].alive = false;
    }
    charge(corners, object);
    for (const GridPolygon& polygon : filledWithin(rings, object)) {
      std::vector<GridRing> one = ringsOf({polygon});
      const std::size_t n = cornersOf(one);
      place({std::move(one), boxOf(polygon), n, run_, order, true, false, {}});
    }
  }

  static std::vector<GridRing> ringsOf(const GridArea& area) {
    std::vector<GridRing> rings;
    for (const GridPolygon& polygon : area) {
      rings.push_back(polygon.outer);
      rings.insert(rings.end(), polygon.holes.begin(), polygon.holes.end());
    }
    return rings;
  }

  Extent boxOf(const GridPolygon& polygon) const {
    const GridBox b = plotvex::exact::boxOf(polygon.outer);
    const Point low = offGrid(b.low, grid_), high = offGrid(b.high, grid_);
    return {low.x - kBoxMarginMm, low.y - kBoxMarginMm, high.x + kBoxMarginMm,
            high.y + kBoxMarginMm};
  }

  void place(Piece piece) {
    for (const GridRing& ring : piece.rings) piece.ringBoxes.push_back(plotvex::exact::boxOf(ring));
    pieces_.push_back(std::move(piece));
    seen_.push_back(0);
    index_.insert(pieces_.size() - 1, pieces_.back().box);
  }

  // The live pieces whose boxes meet the box.
  std::vector<std::size_t> meeting(const Extent& box) {
    std::vector<std::size_t> found;
    index_.query(box, seen_, ++stamp_, found, [&](std::size_t p) { return pieces_[p].alive; });
    std::erase_if(found, [&](std::size_t p) { return !meet(pieces_[p].box, box); });
    return found;
  }

  // Each cut and join counts the corners it hands the polygon engine, and
  // each cut the corners left of it.
  void charge(std::size_t corners, const Object& object) {
    if (corners < workLeft_) {
      workLeft_ -= corners;
      return;
    }
    stop(object);
  }

  GridArea filledWithin(const std::vector<GridRing>& rings, const Object& object) {
    return within(object, [&](EdgeBudget& budget) { return filledAreaWithin(rings, budget); });
  }

  // One cut or join, given what it may find and look at (its own limits, or
  // what the whole cut has left if that is less), which takes what it used
  // from the whole cut's; the run stops where it ran out.
  template <typename Operation>
  auto within(const Object& object, Operation operation) ->
      typename std::invoke_result_t<Operation, EdgeBudget&>::value_type {
    const EdgeBudget given{std::min(kMostMeetingsPerCut, edgeWorkLeft_.meetings),
                           std::min(kMostPairTestsPerCut, edgeWorkLeft_.pairs)};
    EdgeBudget left = given;
    auto result = operation(left);
    edgeWorkLeft_.meetings -= given.meetings - left.meetings;
    edgeWorkLeft_.pairs -= given.pairs - left.pairs;
    if (!result) stop(object);
    return std::move(*result);
  }

  [[noreturn]] static void stop(const Object& object) {
    throw LimitReached{"the cutting limit of exact mode",
                       "cutting the clear shapes out of the dark ones under them would take "
                       "more work than the limit allows: the file draws too many shapes over "
                       "each other (--max-objects N raises the limit, 0 lifts it)",
                       object.line};
  }

  BoxIndex index_;
  RingGrid grid_;
  std::uint64_t workLeft_;
  EdgeBudget edgeWorkLeft_;
  std::vector<Piece> pieces_;
  std::vector<std::uint32_t> seen_;
  std::uint32_t stamp_ = 0;
  std::size_t run_ = 0;
};

std::size_t pathSize(const Path& path) {
  return sizeof(Path) + path.segments.capacity() * sizeof(Segment);
}

}  // namespace

std::size_t keptSize(const Object& object) {
  std::size_t size = sizeof(Object);
  if (const Area* area = std::get_if<Area>(&object.shape)) {
    for (const Path& contour : area->contours) size += pathSize(contour);
  } else if (const Stroke* stroke = std::get_if<Stroke>(&object.shape)) {
    size += pathSize(stroke->path);
  }
  return size;
}

CutLimits cutLimitsFor(std::uint64_t mostObjects, std::uint64_t usualObjects) {
  if (mostObjects == 0 || usualObjects == 0) return {0, 0, 0};
  // In long double, which holds every product here; past 2^64 it is no limit.
  const long double share =
      static_cast<long double>(mostObjects) / static_cast<long double>(usualObjects);
  constexpr long double kLargest = 18e18L;
  const auto scaled = [share](std::uint64_t limit) {
    const long double value = std::ceil(static_cast<long double>(limit) * share);
    return value >= kLargest ? 0 : std::max<std::uint64_t>(1, static_cast<std::uint64_t>(value));
  };
  const CutLimits usual;
  return {scaled(usual.corners), scaled(usual.meetings), scaled(usual.pairs)};
}

ClearCutter::ClearCutter(std::function<void(const Object&)> send, std::size_t keptBytesLimit,
                         CutLimits limits)
    : send_(std::move(send)), keptBytesLimit_(keptBytesLimit), limits_(limits) {}

ClearCutter::~ClearCutter() = default;

// The kept objects' own bytes and the room their list holds, the room it
// will hold once it grows included.
bool ClearCutter::take(const Object& object) {
  const std::size_t heap = keptSize(object) - sizeof(Object);
  const std::size_t room =
      objects_.size() < objects_.capacity() ? objects_.capacity() : 2 * objects_.size() + 1;
  if (keptBytesLimit_ != 0 && room * sizeof(Object) + heapBytes_ + heap > keptBytesLimit_) {
    return false;
  }
  heapBytes_ += heap;
  objects_.push_back(object);
  keptBytes_ = objects_.capacity() * sizeof(Object) + heapBytes_;
  return true;
}

void ClearCutter::finish(const RingGrid& grid) {
  std::vector<Extent> boxes;
  boxes.reserve(objects_.size() + 1);
  Extent whole;
  for (const Object& object : objects_) {
    boxes.push_back(boxOf(object.shape));
    grow(whole, boxes.back());
  }
  if (negative_ && !whole.empty()) {
    // The image's own extent, the box round everything it draws: the file
    // gives no other edge for the dark it stands on.
    Extent drawn;
    for (const Object& object : objects_) extend(drawn, object.shape);
    Object background;
    background.shape = Box{{(drawn.left + drawn.right) / 2, (drawn.bottom + drawn.top) / 2},
                           drawn.right - drawn.left,
                           drawn.top - drawn.bottom,
                           0};
    background.polarity = Polarity::dark;
    background.target = Target::wireLayer;
    // Where a limit meets it, it is named by the first line that draws on it.
    background.line = objects_.front().line;
    objects_.insert(objects_.begin(), background);
    boxes.insert(boxes.begin(), whole);
  }

  // From the last object back to the first: a dark object is cut once, by
  // everything drawn clear after it, which `after` holds as it grows.
  const std::size_t read = objects_.size();
  ClearAfter after(whole, read, grid, limits_);
  std::vector<AreaLess> left(read);
  std::vector<char> split(read, 0);
  // The parts of split strokes, each with what is left of it.
  std::vector<std::vector<std::pair<Object, AreaLess>>> parts(read);
  for (std::size_t i = read; i-- > 0;) {
    const Object& object = objects_[i];
    if (object.polarity == Polarity::clear) {
      // The clear objects of one run are joined to what later runs drew
      // clear, never to each other.
      if (i + 1 == read || objects_[i + 1].polarity == Polarity::dark) after.beginRun();
      after.add(object, boxes[i], i);
      ++counts_.clearObjects;
      continue;
    }
    if (!after.meets(boxes[i])) continue;
    // A long run of round draws is cut where the clear shapes meet it
    // only: its other parts stay wires.
    std::vector<Object> pieces =
        strokeParts(object, [&](const Extent& box) { return after.meets(box); });
    if (pieces.empty()) {
      left[i] = after.cut(object, boxes[i]);
      if (left[i].cut) ++counts_.darkCut;
      continue;
    }
    split[i] = 1;
    for (Object& part : pieces) {
      const Extent box = boxOf(part.shape);
      AreaLess rest = after.meets(box) ? after.cut(part, box) : AreaLess{};
      if (rest.cut) ++counts_.darkCut;
      parts[i].emplace_back(std::move(part), std::move(rest));
    }
  }

  const auto sendCut = [&](const Object& object, const AreaLess& rest) {
    if (!rest.cut) {
      send_(object);
      return;
    }
    for (const GridPolygon& polygon : rest.kept) {
      for (const GridRing& piece : holeFreePieces(polygon)) {
        Object part;
        part.shape = Area{{pathOf(piece, grid)}};
        part.polarity = Polarity::dark;
        part.target = object.target;
        part.line = object.line;
        part.net = object.net;
        ++counts_.pieces;
        send_(part);
      }
    }
  };
  for (std::size_t i = 0; i < read; ++i) {
    if (objects_[i].polarity == Polarity::clear || split[i]) continue;
    sendCut(objects_[i], left[i]);
  }
  // The parts of split strokes go last: the editor draws a layer in no
  // order, so only what each covers counts.
  for (const auto& stroke : parts) {
    for (const auto& [part, rest] : stroke) sendCut(part, rest);
  }
  objects_.clear();
  objects_.shrink_to_fit();
}

}  // namespace plotvex::exact
