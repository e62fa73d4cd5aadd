// Number text: how values become script and screen text, by the kind they are held in.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace plotvex {

// Text after a comma in a PRINT starts in the next zone: at the next
// multiple of 14 columns, on the screen and in the files alike.
inline constexpr int kZoneWidth = 14;

// A value together with the kind it is held in: the kind decides how many
// significant digits its text carries (7 for single, 16 for double).
enum class NumKind : std::uint8_t { Integer, Single, Double };

struct Num {
  double value;
  NumKind kind;
};

inline Num Int(int value) {
  return {static_cast<double>(value), NumKind::Integer};
}
inline Num Single(float value) {
  return {static_cast<double>(value), NumKind::Single};
}
inline Num Double(double value) {
  return {value, NumKind::Double};
}

// The sign character and the digits: 101 -> " 101", -1.25 -> "-1.25".
void appendNumberString(std::string& out, Num n);
std::string NumberString(Num n);

// The number string and one blank: 0.5 -> " .5 ".
void appendPlainNumberText(std::string& out, Num n);
std::string PlainNumberText(Num n);

// Formats values with a picture such as "#######.#####" (runs of "#" with
// one optional "." are fields, everything else is copied).
void appendPictureText(std::string& out, std::string_view picture,
                       std::initializer_list<Num> values);
std::string PictureText(std::string_view picture, std::initializer_list<Num> values);

// One field of width digits before the point and decimals after it, as the
// picture "#######.#####" is for width 7 and decimals 5, without reading a picture.
void appendFieldText(std::string& out, Num value, int width, int decimals);

}  // namespace plotvex
