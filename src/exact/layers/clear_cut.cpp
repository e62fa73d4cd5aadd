// The clear shapes of a file cut out of the dark shapes drawn before them.
#include "exact/layers/clear_cut.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <unordered_map>

#include "exact/shapes/extent.h"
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

  // Every item whose cell meets the box, each once (marked in `seen` with
  // `stamp`), appended to `found`.
  void query(const Extent& box, std::vector<std::uint32_t>& seen, std::uint32_t stamp,
             std::vector<std::size_t>& found) const {
    if (box.empty()) return;
    const auto take = [&](std::size_t item) {
      if (seen[item] == stamp) return;
      seen[item] = stamp;
      found.push_back(item);
    };
    for (std::size_t item : large_) take(item);
    const Span s = span(box);
    if (s.count() > kMostCellsPerBox) {
      for (std::size_t item : all_) take(item);
      return;
    }
    for (std::size_t y = s.y0; y <= s.y1; ++y) {
      for (std::size_t x = s.x0; x <= s.x1; ++x) {
        for (std::size_t item : grid_[y * cells_ + x]) take(item);
      }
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

ClearCutter::ClearCutter(std::function<void(const Object&)> send, std::size_t keptBytesLimit)
    : send_(std::move(send)), keptBytesLimit_(keptBytesLimit) {}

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
    const Extent& b = boxes.back();
    if (b.empty()) continue;
    whole.left = std::min(whole.left, b.left);
    whole.bottom = std::min(whole.bottom, b.bottom);
    whole.right = std::max(whole.right, b.right);
    whole.top = std::max(whole.top, b.top);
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
    objects_.insert(objects_.begin(), background);
    boxes.insert(boxes.begin(), whole);
  }

  // Objects added while cutting (the parts of a stroke) go to the end: the
  // editor draws a layer in no order, so only what each covers counts.
  const std::size_t read = objects_.size();
  BoxIndex index(whole, read);
  std::vector<std::uint32_t> seen(read, 0);
  std::vector<char> dropped(read, 0);
  const auto add = [&](Object object) {
    boxes.push_back(boxOf(object.shape));
    objects_.push_back(std::move(object));
    seen.push_back(0);
    dropped.push_back(0);
    return objects_.size() - 1;
  };
  std::uint32_t stamp = 0;
  std::unordered_map<std::size_t, GridArea> left;
  std::vector<std::vector<GridRing>> clearRings;
  std::vector<std::size_t> found;
  std::vector<GridRing> rings;
  std::vector<std::size_t> local;

  for (std::size_t i = 0; i < read;) {
    if (objects_[i].polarity == Polarity::dark) {
      index.insert(i, boxes[i]);
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < read && objects_[end].polarity == Polarity::clear) ++end;
    clearRings.assign(end - i, {});
    found.clear();
    ++stamp;
    for (std::size_t k = i; k < end; ++k) {
      appendRings(objects_[k].shape, grid, clearRings[k - i]);
      index.query(boxes[k], seen, stamp, found);
    }
    std::sort(found.begin(), found.end());
    const auto meetsRun = [&](const Extent& box) {
      for (std::size_t k = i; k < end; ++k) {
        if (meet(boxes[k], box)) return true;
      }
      return false;
    };
    for (std::size_t at = 0; at < found.size(); ++at) {
      const std::size_t d = found[at];
      if (dropped[d]) continue;
      // A long run of round draws is cut where the clear shapes meet it
      // only: its other parts stay wires.
      if (left.find(d) == left.end()) {
        std::vector<Object> parts = strokeParts(objects_[d], meetsRun);
        if (!parts.empty()) {
          dropped[d] = 1;
          for (Object& part : parts) {
            const bool touched = meetsRun(boxOf(part.shape));
            const std::size_t added = add(std::move(part));
            index.insert(added, boxes[added]);
            if (touched) found.push_back(added);
          }
          continue;
        }
      }
      local.clear();
      for (std::size_t k = i; k < end; ++k) {
        if (meet(boxes[k], boxes[d]) && !clearRings[k - i].empty()) local.push_back(k);
      }
      if (local.empty()) continue;
      rings.clear();
      for (std::size_t k : local) {
        rings.insert(rings.end(), clearRings[k - i].begin(), clearRings[k - i].end());
      }
      const auto cut = left.find(d);
      if (cut != left.end()) {
        cut->second = areaLess(cut->second, rings).kept;
        continue;
      }
      std::vector<GridRing> own;
      appendRings(objects_[d].shape, grid, own);
      if (own.empty()) continue;
      AreaLess rest = filledLess(own, rings);
      if (!rest.cut) continue;
      ++counts_.darkCut;
      left.emplace(d, std::move(rest.kept));
    }
    counts_.clearObjects += end - i;
    i = end;
  }

  for (std::size_t i = 0; i < objects_.size(); ++i) {
    const Object& object = objects_[i];
    if (object.polarity == Polarity::clear || dropped[i]) continue;
    const auto cut = left.find(i);
    if (cut == left.end()) {
      send_(object);
      continue;
    }
    for (const GridPolygon& polygon : cut->second) {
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
  }
  objects_.clear();
  objects_.shrink_to_fit();
}

}  // namespace plotvex::exact
