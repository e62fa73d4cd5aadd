// An aperture's own area, its holes and exposure-off parts cut out once.
#include "exact/apertures/aperture_area.h"

#include <algorithm>

#include "exact/shapes/polygon_ops.h"
#include "exact/shapes/shape_rings.h"

namespace plotvex::exact {

namespace {

// Apertures are cut on a grid of a nanometre, far below the script's step,
// with curves followed to a micrometre.
constexpr RingGrid kApertureGrid{1e6, 0.001};

GridArea areaOf(const std::vector<GridRing>& rings) {
  return rings.empty() ? GridArea{} : filledArea(rings);
}

}  // namespace

std::vector<MacroShape> exposedArea(std::vector<MacroShape> shapes) {
  const bool anyClear = std::any_of(shapes.begin(), shapes.end(), [](const MacroShape& s) {
    return s.polarity == Polarity::clear;
  });
  if (!anyClear) return shapes;
  GridArea exposed;
  std::vector<GridRing> dark, clear;
  // Runs of one polarity are filled at once: a dark run joins the area, a
  // clear run takes its part away.
  const auto settle = [&] {
    if (!dark.empty()) exposed = united(exposed, areaOf(dark));
    if (!clear.empty() && !exposed.empty()) exposed = subtracted(exposed, areaOf(clear));
    dark.clear();
    clear.clear();
  };
  for (const MacroShape& shape : shapes) {
    if (shape.polarity == Polarity::dark && !clear.empty()) settle();
    if (shape.polarity == Polarity::clear && !dark.empty()) settle();
    appendRings(shape.shape, kApertureGrid, shape.polarity == Polarity::dark ? dark : clear);
  }
  settle();
  Area area;
  for (const GridPolygon& polygon : exposed) {
    for (const GridRing& piece : holeFreePieces(polygon)) {
      area.contours.push_back(pathOf(piece, kApertureGrid));
    }
  }
  std::vector<MacroShape> result;
  if (!area.contours.empty()) result.push_back({std::move(area), Polarity::dark});
  return result;
}

}  // namespace plotvex::exact
