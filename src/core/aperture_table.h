// The aperture table: each D-code's shape and sizes as its %AD block defined them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace plotvex {

// D-codes 0 to 2000 by six single-precision columns, all -1 at start-up:
// column 0 the shape index, columns 1 and 2 the sizes as written in the file.
struct ApertureTable {
  static constexpr int kRows = 2001;
  static constexpr int kColumns = 6;
  std::array<std::array<float, kColumns>, kRows> cells;
  ApertureTable() {
    for (auto& row : cells) row.fill(-1.0f);
  }
};

// D00 to D09 are operation codes; apertures are D10 and above.
inline constexpr int kFirstApertureDCode = 10;

inline constexpr int kShapeColumn = 0;
inline constexpr int kSizeXColumn = 1;  // the diameter, or the size along X
inline constexpr int kSizeYColumn = 2;  // the size along Y (a circle repeats its diameter)

// A cell of the table; an index outside it is failure 9.
float& apertureCell(ApertureTable& table, int dCode, int column);

// The shape indices of column 0 and of the selected aperture, as the D-code
// summary and the flash comment show them ("# Flash aperture shape = 2 Rectangle").
namespace shape {
enum Index : std::int16_t {
  kUndefined = -1,  // an empty cell: the D-code was never defined
  kNone = 0,        // no aperture selected yet
  kCircle = 1,
  kRectangle = 2,
  kObround = 3,
  kPolygon = 4,
  kMacro = 5,
  kNotAShape = 6,  // "%ADD21X,1*%": none of the shape letters after "%AD"
};
}  // namespace shape

// The letter ("C") and name ("Circle") of shape indices 1 to 5; index 0 has
// empty ones, others are failure 9.
std::string_view shapeLetter(int index);
std::string_view shapeName(int index);

}  // namespace plotvex
