// ReadNumber as every field is read, and the checked conversions of what it reads.
#include "core/number_reading.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/failures.h"

namespace plotvex {

namespace {

// These characters may also stand between the digits of a decimal number: the general path of
// readNumber reads "12 34" as 1234.
bool isSkipped(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Starts at the first digit after the prefix and stops at the first character that does not fit,
// blanks included. "&H1F" gives 1 x 16 + 15 = 31. With no digit at all the value is 0 and the
// prefix still counts as consumed. Summing in a double makes a long run of digits lose precision
// instead of wrapping.
double readRadixInteger(std::string_view text, std::size_t i, int radix, std::size_t* consumed) {
  double value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int digit;
    if (isDigit(c)) {
      digit = c - '0';
    } else if (radix == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      // Setting bit 0x20 turns a capital into its small letter, so 'F' and 'f' both give 15.
      digit = (c | 0x20) - 'a' + 10;
    } else {
      break;
    }
    // Ends an octal number at 8 or 9: "&O18" gives 1.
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

// Tries the plain integer first and falls back to a general path that starts again from the first
// character. Text without a number gives 0, not a failure; consumed, which may be null, tells how
// far the number reached.
double readNumber(std::string_view text, std::size_t* consumed, TooLarge tooLarge) {
  const std::size_t size = text.size();
  // "33432Y15455": a plain integer, the form of nearly every coordinate.
  {
    std::size_t j = 0;
    const bool minus = j < size && text[j] == '-';
    if (minus || (j < size && text[j] == '+')) ++j;
    const std::size_t first = j;
    std::uint64_t value = 0;
    // Eighteen digits always fit 64 bits. A nineteenth is left in next, which makes plain false
    // and sends the text to the general path.
    while (j < size && j - first < 18 && isDigit(text[j]))
      value = value * 10 + static_cast<unsigned>(text[j++] - '0');
    // The end of the text ends the digits as a letter would: 'Y' stands for
    // any character that is no digit, blank, point or exponent mark.
    const char next = j < size ? text[j] : 'Y';
    // A blank rules out the quick path because more digits may follow it, and a point or exponent
    // mark because the number may go on.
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
    // A bare '&' before a digit is octal too: "&17" gives 15.
    if (i + 1 < size && isDigit(text[i + 1])) return readRadixInteger(text, i + 1, 8, consumed);
    if (consumed) *consumed = i;
    return 0;
  }
  // The accepted characters without the skipped blanks: "-", digits, ".",
  // digits, "e", sign, digits, in the form the standard reader takes.
  char small[128];
  std::string large;
  std::size_t length = 0;
  // The first 128 characters stay on the stack. The next one moves them all to large, and length
  // goes on counting for both.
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
  // Moves only past characters that belong to the number, so a lone sign or trailing blanks are
  // not consumed: "12 X" gives 2.
  std::size_t end = i;  // one past the last character that fits
  bool negative = false;
  if (i < size && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
    skip();
  }
  int mantissaDigits = 0, integerDigits = 0;
  while (i < size && isDigit(text[i])) {
    // Leading zeros are not counted, so "007" has one integer digit; the range test below relies
    // on this.
    if (text[i] != '0' || integerDigits > 0) ++integerDigits;
    put(text[i++]);
    ++mantissaDigits;
    end = i;
    skip();
  }
  if (i < size && text[i] == '.') {
    put('.');
    ++i;
    // A point counts at once only after a digit: "5." consumes two characters, "." none.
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
    // Looks ahead with its own index, so a mark without digits stays unread: "12EX" gives 12 and
    // consumes two characters.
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
        // The cap keeps the exponent from overflowing. Its exact size no longer matters there,
        // since it only decides between too large and too small.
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
  // The sum places the leading digit: "1E400" gives 1 + 400, too large, and "1E-400" gives 1 -
  // 400, which becomes zero.
  if (r.ec == std::errc::result_out_of_range) {
    // Too large is "Overflow"; too small is zero.
    if (integerDigits + exponent > 0) {
      if (tooLarge == TooLarge::Overflow) raise(Failure::Overflow);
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

// "-1E400" gives minus infinity here, as the sign is applied last.
double ReadNumberUnbounded(std::string_view text, std::size_t* consumed) {
  return readNumber(text, consumed, TooLarge::Infinity);
}

// In the default rounding mode a tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The
// range is tested after rounding, so 32767.4 passes and 32767.5 fails.
std::int16_t roundToInt16(double value) {
  double r = std::nearbyint(value);
  if (!(r >= -32768.0 && r <= 32767.0)) raise(Failure::Overflow);
  return static_cast<std::int16_t>(r);
}

float toSingle(double value) {
  // Written as a negated comparison so that NaN, which fails every comparison, is raised as well.
  if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max())))
    raise(Failure::Overflow);
  return static_cast<float>(value);
}

double divideChecked(double value, double divisor) {
  // Negative zero compares equal to 0 and is raised too.
  if (divisor == 0) raise(Failure::DivisionByZero);
  return value / divisor;
}

}  // namespace plotvex
