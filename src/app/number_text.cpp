// Number text in two steps: the decimal digits of a value at the precision of
// its kind, then their layout as a number string or a picture field.
#include "app/number_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/failures.h"

namespace plotvex {

namespace {

// value = digits x 10^exponent, where exponent is the power of the last digit.
struct Decimal {
  bool negative = false;
  int count = 0;
  int exponent = 0;
  char digits[48];
};

int precisionOf(NumKind kind) {
  return kind == NumKind::Double ? 16 : 7;
}

using u128 = unsigned __int128;

constexpr std::array<u128, 39> kPowersOfTen = [] {
  std::array<u128, 39> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

u128 powerOfTen(int k) {
  return kPowersOfTen[static_cast<std::size_t>(k)];
}

constexpr std::array<std::uint64_t, 13> kSmallPowersOfTen = [] {
  std::array<std::uint64_t, 13> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// 10^k for k = -38 to 39, as doubles: where each decade starts.
const std::array<double, 78> kDecadeStarts = [] {
  std::array<double, 78> p{};
  for (int k = -38; k <= 39; ++k) p[static_cast<std::size_t>(k + 38)] = std::pow(10.0, k);
  return p;
}();

// The 7 significant digits of a single, rounded half up on its exact binary
// value, by integer arithmetic: value = mantissa x 2^binaryExponent, and
// value x 10^s is cut to an integer of 7 digits with the remainder deciding.
// Returns false where the value lies outside the range this covers.
bool singleDigits(float value, std::uint32_t& digits, int& exponent, bool stripZeros = true) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const int biased = static_cast<int>((bits >> 23) & 0xff);
  if (biased == 0 || biased == 0xff) return false;  // subnormal, infinite or not a number
  const std::uint32_t mantissa = (bits & 0x7fffff) | 0x800000;
  const int binaryExponent = biased - 127 - 23;  // value = mantissa x 2^binaryExponent exactly
  if (binaryExponent < -100 || binaryExponent > 100) return false;
  // Power of ten of the leading digit: estimated from the binary exponent,
  // set right by one comparison; the loop corrects what is left.
  int lead = static_cast<int>(std::floor((binaryExponent + 23) * 0.30102999566398120));
  if (lead >= -38 && lead < 38) {
    const double v = static_cast<double>(value);
    if (v < kDecadeStarts[static_cast<std::size_t>(lead + 38)]) {
      --lead;
    } else if (v >= kDecadeStarts[static_cast<std::size_t>(lead + 39)]) {
      ++lead;
    }
  }
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int s = 6 - lead;  // value x 10^s has 7 digits before the point
    if (s > 26 || s < -30) return false;
    u128 quotient, remainder, divisor;
    if (s >= 0 && s <= 12 && binaryExponent < 0 && binaryExponent > -64) {
      // The mantissa times 10^12 still fits 64 bits: the common case of coordinates.
      const std::uint64_t scaled = mantissa * kSmallPowersOfTen[static_cast<std::size_t>(s)];
      const int shift = -binaryExponent;
      quotient = scaled >> shift;
      divisor = static_cast<u128>(1) << shift;
      remainder = scaled & ((std::uint64_t{1} << shift) - 1);
    } else if (s >= 0) {
      const u128 scaled = static_cast<u128>(mantissa) * powerOfTen(s);
      if (binaryExponent >= 0) {
        quotient = scaled << binaryExponent;
        remainder = 0;
        divisor = 1;
      } else {
        const int shift = -binaryExponent;
        quotient = scaled >> shift;
        divisor = static_cast<u128>(1) << shift;
        remainder = scaled & (divisor - 1);
      }
    } else {
      const u128 whole = binaryExponent >= 0 ? static_cast<u128>(mantissa) << binaryExponent : 0;
      if (binaryExponent < 0) return false;
      divisor = powerOfTen(-s);
      quotient = whole / divisor;
      remainder = whole % divisor;
    }
    if (quotient >= 10000000) {
      ++lead;
      continue;
    }
    if (quotient < 1000000) {
      --lead;
      continue;
    }
    std::uint32_t q = static_cast<std::uint32_t>(quotient);
    // A dropped part of one half or more rounds up.
    if (remainder != 0 && remainder >= divisor - remainder) ++q;
    int e = -s;
    if (q == 10000000) {
      q = 1000000;
      ++e;
    }
    while (stripZeros && q % 10 == 0) {
      q /= 10;
      ++e;
    }
    digits = q;
    exponent = e;
    return true;
  }
  return false;
}

// 12345678 at 7 digits -> digits 1234568, exponent 1.
// 0.000125f (binary value 1.24999997E-04) at 7 digits -> digits 125, exponent -6.
Decimal toDecimal(Num n) {
  Decimal d;
  double v = n.value;
  if (!std::isfinite(v)) raise(6);
  d.negative = v < 0;
  double magnitude = std::fabs(v);
  if (magnitude == 0) {
    d.digits[0] = '0';
    d.count = 1;
    return d;
  }
  if (n.kind == NumKind::Integer && magnitude < 1e15) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(magnitude));
    int len = static_cast<int>(r.ptr - buf);
    int count = len;
    while (count > 1 && buf[count - 1] == '0') --count;
    std::memcpy(d.digits, buf, static_cast<std::size_t>(count));
    d.count = count;
    d.exponent = len - count;
    return d;
  }
  if (n.kind == NumKind::Single) {
    std::uint32_t q = 0;
    int e = 0;
    if (singleDigits(static_cast<float>(magnitude), q, e)) {
      char buf[12];
      auto r = std::to_chars(buf, buf + sizeof buf, q);
      d.count = static_cast<int>(r.ptr - buf);
      std::memcpy(d.digits, buf, static_cast<std::size_t>(d.count));
      d.exponent = e;
      return d;
    }
  }
  // Eleven digits beyond the precision, so that rounding the decimal form
  // half up below sees the digit that decides, not a rounded one.
  const int precision = n.kind == NumKind::Integer ? 16 : precisionOf(n.kind);
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                         precision + 11);
  const char* e =
      static_cast<const char*>(std::memchr(buf, 'e', static_cast<std::size_t>(r.ptr - buf)));
  int exp10 = 0;
  std::from_chars(e[1] == '+' ? e + 2 : e + 1, r.ptr, exp10);
  char m[48];
  m[0] = buf[0];
  std::memcpy(m + 1, buf + 2, static_cast<std::size_t>(precision + 11));
  if (m[precision] >= '5') {
    int i = precision - 1;
    while (i >= 0 && m[i] == '9') m[i--] = '0';
    if (i >= 0) {
      ++m[i];
    } else {
      m[0] = '1';
      ++exp10;
    }
  }
  int count = precision;
  while (count > 1 && m[count - 1] == '0') --count;
  std::memcpy(d.digits, m, static_cast<std::size_t>(count));
  d.count = count;
  d.exponent = exp10 - (count - 1);
  return d;
}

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

// q without its last k digits, a dropped part of one half or more rounding up;
// the divisors of the usual cases are constants.
template <std::uint32_t P>
std::uint64_t dropRounding(std::uint32_t q) {
  const std::uint32_t remainder = q % P;
  return q / P + (remainder >= P - remainder ? 1 : 0);
}

std::uint64_t dropDigitsRounding(std::uint32_t q, int k) {
  switch (k) {
    case 1:
      return dropRounding<10>(q);
    case 2:
      return dropRounding<100>(q);
    case 3:
      return dropRounding<1000>(q);
    case 4:
      return dropRounding<10000>(q);
    case 5:
      return dropRounding<100000>(q);
    case 6:
      return dropRounding<1000000>(q);
    case 7:
      return dropRounding<10000000>(q);
    default:
      return 0;  // q has at most 7 digits: less than one half of 10^8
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
      if (d.count + shift > static_cast<int>(sizeof rounded)) raise(6);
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

namespace {

bool isSkipped(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

double readRadixInteger(std::string_view text, std::size_t i, int radix, std::size_t* consumed) {
  double value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int digit;
    if (isDigit(c)) {
      digit = c - '0';
    } else if (radix == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      digit = (c | 0x20) - 'a' + 10;
    } else {
      break;
    }
    if (digit >= radix) break;
    value = value * radix + digit;
  }
  if (consumed) *consumed = i;
  return value;
}

}  // namespace

namespace {

// ReadNumber and ReadNumberUnbounded differ only in a value too large for a double.
enum class TooLarge { Overflow, Infinity };

double readNumber(std::string_view text, std::size_t* consumed, TooLarge tooLarge) {
  const std::size_t size = text.size();
  // "33432Y15455": a plain integer, the form of nearly every coordinate.
  {
    std::size_t j = 0;
    const bool minus = j < size && text[j] == '-';
    if (minus || (j < size && text[j] == '+')) ++j;
    const std::size_t first = j;
    std::uint64_t value = 0;
    while (j < size && j - first < 18 && isDigit(text[j]))
      value = value * 10 + static_cast<unsigned>(text[j++] - '0');
    const char next = j < size ? text[j] : 'Y';
    const bool plain = j > first && !isDigit(next) && next != '.' && !isSkipped(next) &&
                       next != 'E' && next != 'e' && next != 'D' && next != 'd';
    if (plain) {
      if (consumed) *consumed = j;
      const double v = static_cast<double>(value);
      return minus ? -v : v;
    }
  }
  std::size_t i = 0;
  while (i < size && isSkipped(text[i])) ++i;
  if (i < size && text[i] == '&') {
    if (i + 1 < size && (text[i + 1] == 'H' || text[i + 1] == 'h')) {
      return readRadixInteger(text, i + 2, 16, consumed);
    }
    if (i + 1 < size && (text[i + 1] == 'O' || text[i + 1] == 'o')) {
      return readRadixInteger(text, i + 2, 8, consumed);
    }
    if (i + 1 < size && isDigit(text[i + 1])) return readRadixInteger(text, i + 1, 8, consumed);
    if (consumed) *consumed = i;
    return 0;
  }
  // The accepted characters without the skipped blanks: "-", digits, ".",
  // digits, "e", sign, digits, in the form the standard reader takes.
  char small[128];
  std::string large;
  std::size_t length = 0;
  auto put = [&](char c) {
    if (length < sizeof small) {
      small[length++] = c;
    } else {
      if (large.empty()) large.assign(small, length);
      large += c;
      ++length;
    }
  };
  auto skip = [&] {
    while (i < size && isSkipped(text[i])) ++i;
  };
  std::size_t end = i;  // one past the last character that fits
  bool negative = false;
  if (i < size && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
    skip();
  }
  int mantissaDigits = 0, integerDigits = 0;
  while (i < size && isDigit(text[i])) {
    if (text[i] != '0' || integerDigits > 0) ++integerDigits;
    put(text[i++]);
    ++mantissaDigits;
    end = i;
    skip();
  }
  if (i < size && text[i] == '.') {
    put('.');
    ++i;
    if (mantissaDigits > 0) end = i;
    skip();
    while (i < size && isDigit(text[i])) {
      put(text[i++]);
      ++mantissaDigits;
      end = i;
      skip();
    }
  }
  if (mantissaDigits == 0) {
    if (consumed) *consumed = end;
    return 0;
  }
  long exponent = 0;
  if (i < size && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    while (j < size && isSkipped(text[j])) ++j;
    bool expNegative = false;
    if (j < size && (text[j] == '-' || text[j] == '+')) {
      expNegative = text[j] == '-';
      ++j;
      while (j < size && isSkipped(text[j])) ++j;
    }
    if (j < size && isDigit(text[j])) {
      put('e');
      if (expNegative) put('-');
      while (j < size && isDigit(text[j])) {
        if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
        put(text[j++]);
        end = j;
        while (j < size && isSkipped(text[j])) ++j;
      }
      if (expNegative) exponent = -exponent;
    }
  }
  if (consumed) *consumed = end;
  const char* first = large.empty() ? small : large.data();
  double value = 0;
  auto r = std::from_chars(first, first + length, value);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large is "Overflow"; too small is zero.
    if (integerDigits + exponent > 0) {
      if (tooLarge == TooLarge::Overflow) raise(6);
      value = HUGE_VAL;
    } else {
      value = 0;
    }
  }
  return negative ? -value : value;
}

}  // namespace

double ReadNumber(std::string_view text, std::size_t* consumed) {
  return readNumber(text, consumed, TooLarge::Overflow);
}

double ReadNumberUnbounded(std::string_view text, std::size_t* consumed) {
  return readNumber(text, consumed, TooLarge::Infinity);
}

std::int16_t roundToInt16(double value) {
  double r = std::nearbyint(value);
  if (!(r >= -32768.0 && r <= 32767.0)) raise(6);
  return static_cast<std::int16_t>(r);
}

float toSingle(double value) {
  if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) raise(6);
  return static_cast<float>(value);
}

double divideChecked(double value, double divisor) {
  if (divisor == 0) raise(11);
  return value / divisor;
}

}  // namespace plotvex
