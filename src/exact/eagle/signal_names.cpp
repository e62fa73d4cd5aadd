// Signal names as EAGLE takes them.
#include "exact/eagle/signal_names.h"

namespace plotvex::exact::script {

namespace {

constexpr char kReplacement = '_';
constexpr std::string_view kWarnedAgainst = " ,*?[]";
constexpr std::string_view kPiecePrefix = "P$";
// Piece numbers have at most this many digits: far more pieces than any
// file holds, and no overflow.
constexpr std::size_t kLongestPieceNumber = 12;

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

// "P$12" (any case) is the name of piece 12; "P$012" and "P$" are no
// piece's. 0 for a name that is no piece's.
std::size_t pieceNumber(std::string_view folded) {
  if (!folded.starts_with(kPiecePrefix)) return 0;
  const std::string_view digits = folded.substr(kPiecePrefix.size());
  if (digits.empty() || digits.size() > kLongestPieceNumber || digits.front() == '0') return 0;
  std::size_t number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  return number;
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

// Piece names given out are not kept in the set: a name is theirs when its
// number is one given out already.
bool SignalNames::take(const std::string& name) {
  const std::string key = folded(name);
  const std::size_t piece = pieceNumber(key);
  if (piece != 0 && piece <= pieces_) return false;
  return folded_.insert(key).second;
}

std::string SignalNames::forNet(std::string_view netName) {
  const auto [known, added] = nets_.try_emplace(std::string(netName));
  if (!added) return known->second;
  const std::string text = signalText(netName);
  if (take(text)) return known->second = text;
  for (std::size_t suffix = 2;; ++suffix) {
    std::string candidate = text + kReplacement + std::to_string(suffix);
    if (take(candidate)) return known->second = candidate;
  }
}

std::string SignalNames::nextPiece() {
  for (;;) {
    std::string candidate = std::string(kPiecePrefix) + std::to_string(++pieces_);
    // Only a net can hold the name already.
    if (folded_.empty() || folded_.count(candidate) == 0) return candidate;
  }
}

}  // namespace plotvex::exact::script
