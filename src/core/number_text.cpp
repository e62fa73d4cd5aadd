// Number text, step two: decimal digits laid out as a number string or a picture field.
#include "core/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/coordinate_field.h"
#include "core/decimal_digits.h"
#include "core/failures.h"

namespace plotvex {

namespace {

void appendExponent(std::string& out, int exponent) {
  out += exponent < 0 ? '-' : '+';
  int magnitude = std::abs(exponent);
  if (magnitude < 10) out += '0';
  char buf[8];
  auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
  out.append(buf, r.ptr);
}

void appendField(std::string& out, Num n, int width, int decimals, bool hasPoint);

}  // namespace

void appendNumberString(std::string& out, Num n) {
  Decimal d = toDecimal(n);
  out += d.negative ? '-' : ' ';
  const int count = d.count, e = d.exponent;
  const int precision = precisionOf(n.kind);
  const bool unscaled =
      n.kind == NumKind::Integer || (std::abs(e) <= precision && count + e <= precision);
  if (unscaled) {
    if (count + e > 0) {
      // 1000 -> digits 1, exponent 3 -> "1000"; 1.25 -> digits 125, exponent -2 -> "1.25"
      if (e >= 0) {
        out.append(d.digits, static_cast<std::size_t>(count));
        out.append(static_cast<std::size_t>(e), '0');
      } else {
        out.append(d.digits, static_cast<std::size_t>(count + e));
        out += '.';
        out.append(d.digits + count + e, static_cast<std::size_t>(-e));
      }
    } else {
      // 0.0000001 -> digits 1, exponent -7 -> ".0000001"
      out += '.';
      out.append(static_cast<std::size_t>(-(count + e)), '0');
      out.append(d.digits, static_cast<std::size_t>(count));
    }
    return;
  }
  // 12345678 -> digits 1234568, exponent 1 -> "1.234568E+07"
  out += d.digits[0];
  if (count > 1) {
    out += '.';
    out.append(d.digits + 1, static_cast<std::size_t>(count - 1));
  }
  out += n.kind == NumKind::Double ? 'D' : 'E';
  appendExponent(out, e + count - 1);
}

std::string NumberString(Num n) {
  std::string s;
  appendNumberString(s, n);
  return s;
}

void appendPlainNumberText(std::string& out, Num n) {
  appendNumberString(out, n);
  out += ' ';
}

std::string PlainNumberText(Num n) {
  std::string s;
  appendPlainNumberText(s, n);
  return s;
}

namespace {

constexpr std::array<std::uint64_t, 20> kPowersOfTen64 = [] {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// Lays out the digits of the value times 10^decimals, already rounded (none
// for zero), as a field of W digits before the point and D after it.
void layoutField(std::string& out, const char* rounded, int len, bool negative, int width,
                 int decimals, bool hasPoint) {
  // Integer digits are those before the last `decimals` digits.
  const int intDigits = len > decimals ? len - decimals : 0;
  int needed = intDigits + (negative ? 1 : 0);
  const bool leadingZero = intDigits == 0 && needed < width;
  if (leadingZero) ++needed;
  const int total = width + (hasPoint ? decimals + 1 : 0);
  const int bodyLength = needed + (hasPoint ? decimals + 1 : 0);
  if (needed <= width) {
    out.append(static_cast<std::size_t>(total - bodyLength), ' ');
  } else {
    out += '%';
  }
  if (negative) out += '-';
  if (leadingZero) out += '0';
  out.append(rounded, static_cast<std::size_t>(intDigits));
  if (hasPoint) {
    out += '.';
    if (len < decimals) {
      out.append(static_cast<std::size_t>(decimals - len), '0');
      out.append(rounded, static_cast<std::size_t>(len));
    } else {
      out.append(rounded + intDigits, static_cast<std::size_t>(decimals));
    }
  }
}

// A single's 7 digits rounded to the field's decimals by integer arithmetic;
// false when the value needs the general way.
bool appendSingleField(std::string& out, float value, int width, int decimals, bool hasPoint) {
  const float magnitude = std::fabs(value);
  if (magnitude == 0) {
    layoutField(out, "", 0, false, width, decimals, hasPoint);
    return true;
  }
  std::uint32_t q = 0;
  int e = 0;
  // Seven digits with their trailing zeros: the field multiplies them back anyway.
  if (!singleDigits(magnitude, q, e, false)) return false;
  // value x 10^decimals = q x 10^shift; a dropped part of one half or more rounds up.
  const int shift = e + decimals;
  std::uint64_t r = 0;
  if (shift >= 0) {
    if (shift > 11) return false;
    r = q * kPowersOfTen64[static_cast<std::size_t>(shift)];
  } else if (-shift <= 19) {
    r = dropDigitsRounding(q, -shift);
  }
  char digits[24];
  const int len =
      r == 0 ? 0 : static_cast<int>(std::to_chars(digits, digits + sizeof digits, r).ptr - digits);
  layoutField(out, digits, len, value < 0 && r != 0, width, decimals, hasPoint);
  return true;
}

// One field of W digits before the point and D after it.
// 12.7 in "#######.#####" -> "     12.70000"; -0.5 in "#.##" -> "-.50"; 26.2 in "#" -> "%26".
void appendField(std::string& out, Num n, int width, int decimals, bool hasPoint) {
  if (n.kind == NumKind::Single && width == 7 && decimals == 5 && hasPoint) {
    // "#######.#####", the coordinate field of nearly every script line.
    char field[kCoordinateFieldWidth];
    if (writeCoordinateField(field, static_cast<float>(n.value))) {
      out.append(field, kCoordinateFieldWidth);
      return;
    }
  }
  if (n.kind == NumKind::Single && std::isfinite(n.value) &&
      appendSingleField(out, static_cast<float>(n.value), width, decimals, hasPoint)) {
    return;
  }
  Decimal d = toDecimal(n);
  // The value times 10^decimals, rounded half away from zero, as digits.
  char rounded[400];
  int len = 0;
  int shift = d.exponent + decimals;
  bool isZero = d.count == 1 && d.digits[0] == '0';
  if (!isZero) {
    bool roundUp = false;
    if (shift >= 0) {
      if (d.count + shift > static_cast<int>(sizeof rounded)) raise(Failure::Overflow);
      std::memcpy(rounded, d.digits, static_cast<std::size_t>(d.count));
      std::memset(rounded + d.count, '0', static_cast<std::size_t>(shift));
      len = d.count + shift;
    } else {
      int keep = d.count + shift;
      if (keep > 0) {
        std::memcpy(rounded, d.digits, static_cast<std::size_t>(keep));
        len = keep;
        roundUp = d.digits[keep] >= '5';
      } else if (keep == 0) {
        roundUp = d.digits[0] >= '5';
      }
    }
    if (roundUp) {
      int i = len - 1;
      while (i >= 0 && rounded[i] == '9') rounded[i--] = '0';
      if (i >= 0) {
        ++rounded[i];
      } else {
        std::memmove(rounded + 1, rounded, static_cast<std::size_t>(len));
        rounded[0] = '1';
        ++len;
      }
    }
  }
  layoutField(out, rounded, len, d.negative && len != 0, width, decimals, hasPoint);
}

}  // namespace

void appendPictureText(std::string& out, std::string_view picture,
                       std::initializer_list<Num> values) {
  const char* const begin = picture.data();
  const char* const end = begin + picture.size();
  const char* pos = begin;
  // The first "#" at or after p (end when there is none); pictures are short.
  auto nextHash = [end](const char* p) {
    while (p < end && *p != '#') ++p;
    return p;
  };
  for (const Num& value : values) {
    // Literal text before the field is written with it; a picture without
    // a field left starts again from its beginning.
    const char* start = nextHash(pos);
    if (start == end) {
      out.append(pos, static_cast<std::size_t>(end - pos));
      pos = begin;
      start = nextHash(pos);
      if (start == end) return;
    }
    out.append(pos, static_cast<std::size_t>(start - pos));
    const char* i = start;
    int width = 0, decimals = 0;
    bool hasPoint = false;
    while (i < end && *i == '#') ++width, ++i;
    if (i < end && *i == '.') {
      hasPoint = true;
      ++i;
      while (i < end && *i == '#') ++decimals, ++i;
    }
    appendField(out, value, width, decimals, hasPoint);
    pos = i;
  }
  // After the last value: the literal text up to the next field.
  out.append(pos, static_cast<std::size_t>(nextHash(pos) - pos));
}

void appendFieldText(std::string& out, Num value, int width, int decimals) {
  appendField(out, value, width, decimals, true);
}

std::string PictureText(std::string_view picture, std::initializer_list<Num> values) {
  std::string s;
  appendPictureText(s, picture, values);
  return s;
}

}  // namespace plotvex
