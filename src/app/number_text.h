// Number text: how values become script and screen text, and how text becomes numbers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace plotvex {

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

// Reads a number from the front of text: blanks skipped, &H/&O/& integers,
// E or D exponents; stops at the first character that does not fit.
// consumed, when given, receives how many characters were taken.
double ReadNumber(std::string_view text, std::size_t* consumed = nullptr);
// As ReadNumber, but a value too large for a double is infinity with its sign
// rather than failure 6.
double ReadNumberUnbounded(std::string_view text, std::size_t* consumed = nullptr);

// Rounds half to even and checks the 16-bit range (failure 6 "Overflow").
std::int16_t roundToInt16(double value);

// Converts to single precision; a value beyond its range is failure 6.
float toSingle(double value);

// value / divisor with failure 11 "Division by zero" when divisor is 0.
double divideChecked(double value, double divisor);

}  // namespace plotvex
