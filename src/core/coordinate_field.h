// The coordinate field "#######.#####" of a single-precision value, written directly into bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plotvex {

// Seven places before the point, five after: "     12.70000".
inline constexpr std::size_t kCoordinateFieldWidth = 13;

// Writes the field of value into exactly kCoordinateFieldWidth bytes at out,
// the same text the picture "#######.#####" gives it: the value's seven
// significant digits, rounded half up on its exact binary value, rounded
// again half up to five decimals. Returns false, with out left undefined,
// where the value lies outside what this covers: every magnitude below 1E+07
// is written; a field that overflows ("%-1234567.00000"), a larger magnitude,
// infinities and NaN are left to the general picture path.
bool writeCoordinateField(char* out, float value);

// The fields written last, found again by the bits of their value: a
// coordinate comes back on the lines that follow (the Y of a row of pads, the
// X of a vertical draw, the centre of a flash), and copying its 13 bytes is
// quicker than writing them anew.
class CoordinateFieldCache {
 public:
  CoordinateFieldCache();
  // As writeCoordinateField, the same bytes.
  bool write(char* out, float value);

 private:
  static constexpr std::size_t kEntries = 256;  // 5 KiB
  struct Entry {
    std::uint32_t bits;
    char text[kCoordinateFieldWidth];
  };
  Entry entries_[kEntries];
};

}  // namespace plotvex
