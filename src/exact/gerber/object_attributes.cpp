// Object attributes: the net that %TO.N names for the objects created after it.
#include "exact/gerber/object_attributes.h"

#include "exact/gerber/block_text.h"
#include "exact/gerber/operations.h"
#include "exact/gerber/reader_state.h"

namespace plotvex::exact {

namespace {

constexpr std::string_view kNetAttribute = ".N";
// The net of an object that belongs to none: a pad without a connection.
constexpr std::string_view kNotConnected = "N/C";
// Code points beyond this are no characters.
constexpr std::uint32_t kLastCodePoint = 0x10FFFF;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code point of `digits` hex digits at the start of text, or -1.
long codePointAt(std::string_view text, std::size_t digits) {
  if (text.size() < digits) return -1;
  long value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const int digit = hexValue(text[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value <= static_cast<long>(kLastCodePoint) ? value : -1;
}

void appendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The net named by the first field after the attribute name.
std::string_view firstField(std::string_view values) {
  return values.substr(0, values.find(','));
}

NetId netNamed(ReaderState& state, std::string_view field) {
  const std::string name = unescapedField(field);
  if (name.empty() || name == kNotConnected) return kNoNet;
  NetAttribute& nets = state.nets;
  const auto [at, added] = nets.ids.try_emplace(name, static_cast<NetId>(nets.ids.size() + 1));
  if (added && state.sink.net) state.sink.net(at->second, name);
  return at->second;
}

void setNet(ReaderState& state, NetId net) {
  // A run of draws belongs to one net: a new net ends it.
  if (net != state.nets.current) flushStroke(state);
  state.nets.current = net;
}

}  // namespace

std::string unescapedField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t at = 0; at < field.size(); ++at) {
    if (field[at] == '\\' && at + 1 < field.size() &&
        (field[at + 1] == 'u' || field[at + 1] == 'U')) {
      const std::size_t digits = field[at + 1] == 'u' ? 4 : 8;
      if (const long c = codePointAt(field.substr(at + 2), digits); c >= 0) {
        appendUtf8(out, static_cast<std::uint32_t>(c));
        at += 1 + digits;
        continue;
      }
    }
    out.push_back(field[at]);
  }
  return out;
}

void setObjectAttribute(ReaderState& state, std::string_view text) {
  text = trimmed(text);
  const std::size_t comma = text.find(',');
  const std::string_view name = trimmed(text.substr(0, comma));
  if (name != kNetAttribute) return;
  const std::string_view values =
      comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  setNet(state, netNamed(state, firstField(values)));
}

void deleteAttribute(ReaderState& state, std::string_view text) {
  const std::string_view name = trimmed(text);
  if (name.empty() || name == kNetAttribute) setNet(state, kNoNet);
}

}  // namespace plotvex::exact
