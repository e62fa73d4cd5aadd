// The vias of a board and the signals they join.
#include "exact/run/via_signals.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "exact/eagle/script_commands.h"

namespace plotvex {

namespace {

// Open nets named on the screen; PLVNOTES.SCR lists them all.
constexpr std::size_t kOpenNetsShown = 3;
constexpr int kRankKindShift = 56;
constexpr int kRankLayerShift = 32;
constexpr std::uint64_t kRankLayerMask = 0xFFFF;

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// A file's name in a comment line: nothing in it may end the line.
std::string commentText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = '?';
  }
  return out;
}

std::string quoted(std::string_view name) {
  std::string out;
  exact::script::appendQuotedName(out, name);
  return out;
}

}  // namespace

void ViaSignals::addHole(const exact::Drill& drill) {
  probes_.push_back({drill.at, drill.diameter / 2});
  best_.emplace_back();
}

void ViaSignals::beginFile(std::string name) {
  files_.push_back(std::move(name));
}

std::uint32_t ViaSignals::nameId(std::string_view signal) {
  const auto [at, added] =
      nameIds_.try_emplace(std::string(signal), static_cast<std::uint32_t>(names_.size()));
  if (added) {
    names_.emplace_back(signal);
    isNet_.push_back(false);
  }
  return at->second;
}

std::uint32_t ViaSignals::addPiece(std::string_view signal, bool net, std::uint64_t line) {
  const std::uint32_t name = nameId(signal);
  if (net) isNet_[name] = true;
  const auto file = static_cast<std::uint32_t>(files_.empty() ? 0 : files_.size() - 1);
  pieces_.push_back({name, file, line});
  return static_cast<std::uint32_t>(pieces_.size() - 1);
}

void ViaSignals::addHit(std::uint32_t probe, std::uint32_t piece, int layer, std::uint32_t order) {
  if (probe >= probes_.size() || piece >= pieces_.size()) return;
  hits_.push_back({probe, piece});
  const std::uint32_t name = pieces_[piece].name;
  const std::uint64_t rank =
      (std::uint64_t{isNet_[name] ? 0u : 1u} << kRankKindShift) |
      ((static_cast<std::uint64_t>(layer) & kRankLayerMask) << kRankLayerShift) | order;
  Best& best = best_[probe];
  if (rank < best.rank) best = {rank, name};
}

void ViaSignals::notChecked() {
  notChecked_.push_back(files_.empty() ? std::string() : files_.back());
}

std::optional<ViaSignals::Candidate> ViaSignals::bestSoFar(std::uint32_t probe) const {
  if (probe >= best_.size() || best_[probe].name == kNoName) return std::nullopt;
  return Candidate{best_[probe].rank, names_[best_[probe].name]};
}

std::uint32_t ViaSignals::root(std::uint32_t piece) {
  while (parent_[piece] != piece) {
    parent_[piece] = parent_[parent_[piece]];
    piece = parent_[piece];
  }
  return piece;
}

void ViaSignals::finish() {
  std::stable_sort(hits_.begin(), hits_.end(),
                   [](const Hit& a, const Hit& b) { return a.probe < b.probe; });
  firstHit_.assign(probes_.size() + 1, 0);
  for (const Hit& hit : hits_) ++firstHit_[hit.probe + 1];
  std::partial_sum(firstHit_.begin(), firstHit_.end(), firstHit_.begin());
  parent_.resize(pieces_.size());
  std::iota(parent_.begin(), parent_.end(), 0u);
  // A via joins the pieces of its own signal that it meets; the copper of
  // another signal it meets stays apart, as in the editor.
  for (std::uint32_t probe = 0; probe < probes_.size(); ++probe) {
    const std::uint32_t name = best_[probe].name;
    std::uint32_t first = kNoName;
    for (std::uint32_t k = firstHit_[probe]; k < firstHit_[probe + 1]; ++k) {
      const std::uint32_t piece = hits_[k].piece;
      if (pieces_[piece].name != name) continue;
      if (first == kNoName) {
        first = piece;
        continue;
      }
      const std::uint32_t a = root(first), b = root(piece);
      if (a != b) parent_[std::max(a, b)] = std::min(a, b);
    }
  }
}

std::string_view ViaSignals::signalOf(std::uint32_t probe) const {
  if (probe >= best_.size() || best_[probe].name == kNoName) return {};
  return names_[best_[probe].name];
}

std::string_view ViaSignals::otherSignal(std::uint32_t probe) const {
  if (probe + 1 >= firstHit_.size()) return {};
  const std::uint32_t name = best_[probe].name;
  for (std::uint32_t k = firstHit_[probe]; k < firstHit_[probe + 1]; ++k) {
    const std::uint32_t other = pieces_[hits_[k].piece].name;
    if (other != name) return names_[other];
  }
  return {};
}

// For each net whose copper stays in several pieces, the first piece of
// each, by name in the order the names came.
std::vector<std::vector<std::uint32_t>> ViaSignals::openNets() const {
  std::vector<std::vector<std::uint32_t>> byName(names_.size());
  std::vector<bool> rootSeen(pieces_.size(), false);
  for (std::uint32_t piece = 0; piece < pieces_.size(); ++piece) {
    if (!isNet_[pieces_[piece].name]) continue;
    std::uint32_t r = piece;
    while (parent_[r] != r) r = parent_[r];
    if (rootSeen[r]) continue;
    rootSeen[r] = true;
    byName[pieces_[piece].name].push_back(piece);
  }
  std::vector<std::vector<std::uint32_t>> open;
  for (std::vector<std::uint32_t>& pieces : byName) {
    if (pieces.size() > 1) open.push_back(std::move(pieces));
  }
  return open;
}

std::string ViaSignals::netsLine() const {
  const auto named = static_cast<std::size_t>(std::count(isNet_.begin(), isNet_.end(), true));
  if (named == 0) return {};
  const std::string head = "the layers joined by the vias: nets: ";
  if (!notChecked_.empty()) {
    return head + std::to_string(named) + " named, not checked (the copper of " +
           notChecked_.front() + " is one signal)";
  }
  const std::vector<std::vector<std::uint32_t>> open = openNets();
  std::string line = head + std::to_string(named) + " named, " +
                     std::to_string(named - open.size()) + " connected";
  if (open.empty()) return line;
  line += ", " + std::to_string(open.size()) + " open";
  for (std::size_t k = 0; k < open.size() && k < kOpenNetsShown; ++k) {
    line += (k == 0 ? " (" : ", ") + names_[pieces_[open[k].front()].name] + ": " +
            counted(open[k].size(), "piece", "pieces");
  }
  return line + (open.size() > kOpenNetsShown ? ", ...)" : ")");
}

std::vector<std::string> ViaSignals::noteLines() const {
  std::vector<std::string> lines;
  if (!notChecked_.empty() || parent_.size() != pieces_.size()) return lines;
  const std::vector<std::vector<std::uint32_t>> open = openNets();
  if (open.empty()) return lines;
  lines.push_back("# the layers joined by the vias: nets whose copper is not one connected piece");
  for (const std::vector<std::uint32_t>& pieces : open) {
    std::string line = "# " + quoted(names_[pieces_[pieces.front()].name]) + ": " +
                       counted(pieces.size(), "piece", "pieces") + ", from";
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      const Piece& piece = pieces_[pieces[k]];
      line += (k == 0 ? " " : ", ") + commentText(files_[piece.file]) + " line " +
              std::to_string(piece.line);
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace plotvex
