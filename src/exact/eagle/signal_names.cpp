// Signal names as EAGLE takes them.
#include "exact/eagle/signal_names.h"

namespace plotvex::exact::script {

namespace {

constexpr char kReplacement = '_';
constexpr std::string_view kWarnedAgainst = " ,*?[]";
constexpr std::string_view kPiecePrefix = "P$";

bool isContinuationByte(unsigned char u) {
  return (u & 0xC0) == 0x80;
}

std::string folded(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

std::string signalText(std::string_view netName) {
  std::string out;
  out.reserve(netName.size());
  for (std::size_t at = 0; at < netName.size(); ++at) {
    const char c = netName[at];
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
      // One "_" for the whole character: its continuation bytes are passed.
      while (at + 1 < netName.size() &&
             isContinuationByte(static_cast<unsigned char>(netName[at + 1]))) {
        ++at;
      }
      out.push_back(kReplacement);
    } else if (u < 0x20 || u == 0x7F || kWarnedAgainst.find(c) != std::string_view::npos ||
               (at == 0 && c == '-')) {
      out.push_back(kReplacement);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool SignalNames::take(const std::string& name) {
  return folded_.insert(folded(name)).second;
}

std::string SignalNames::forNet(std::string_view netName) {
  const std::string text = signalText(netName);
  if (take(text)) return text;
  for (std::size_t suffix = 2;; ++suffix) {
    std::string candidate = text + kReplacement + std::to_string(suffix);
    if (take(candidate)) return candidate;
  }
}

std::string SignalNames::nextPiece() {
  for (;;) {
    std::string candidate = std::string(kPiecePrefix) + std::to_string(++pieces_);
    if (take(candidate)) return candidate;
  }
}

}  // namespace plotvex::exact::script
