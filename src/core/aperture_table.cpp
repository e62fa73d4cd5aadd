// The shape letters and names, and the checked access to the aperture table.
#include "core/aperture_table.h"

#include <array>

#include "core/failures.h"

namespace plotvex {

namespace {
// Maps shape indices to their letters and names and gives bounds-checked access to single table
// cells. Both arrays are indexed directly by the shape index, so their order must match
// shape::Index.
constexpr std::array<std::string_view, 6> kShapeLetters{"", "C", "R", "O", "P", "M"};
constexpr std::array<std::string_view, 6> kShapeNames{"",        "Circle",  "Rectangle",
                                                      "Obround", "Polygon", "Macro"};
}  // namespace

float& apertureCell(ApertureTable& table, int dCode, int column) {
  // Tested while still signed, since a negative index cast to size_t would become huge. D-code
  // 2000 is the last accepted, 2001 fails.
  if (dCode < 0 || dCode >= ApertureTable::kRows || column < 0 ||
      column >= ApertureTable::kColumns) {
    raise(Failure::SubscriptOutOfRange);
  }
  return table.cells[static_cast<std::size_t>(dCode)][static_cast<std::size_t>(column)];
}

std::string_view shapeLetter(int index) {
  // An undefined cell (-1) and kNotAShape (6) both fail here.
  if (index < shape::kNone || index > shape::kMacro) raise(Failure::SubscriptOutOfRange);
  return kShapeLetters[static_cast<std::size_t>(index)];
}

std::string_view shapeName(int index) {
  if (index < shape::kNone || index > shape::kMacro) raise(Failure::SubscriptOutOfRange);
  return kShapeNames[static_cast<std::size_t>(index)];
}

}  // namespace plotvex
