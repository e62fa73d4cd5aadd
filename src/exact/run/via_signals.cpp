// The vias of a board and the signals they join.
#include "exact/run/via_signals.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "exact/eagle/script_commands.h"
#include "exact/run/report_text.h"

namespace plotvex {

namespace {

using exact::report::commentText;
using exact::report::counted;
using exact::report::quotedSignal;

// Open nets named on the screen; PLVNOTES.SCR lists them all.
constexpr std::size_t kOpenNetsShown = 3;
// A rank holds the layer in bits 32 to 47 and the order in the low 32, so comparing two ranks
// compares layers first. Layer 1 with order 5 ranks below layer 2 with order 0. The mask leaves
// the top 16 bits zero, so no real rank equals kNoRank.
constexpr int kRankLayerShift = 32;
constexpr std::uint64_t kRankLayerMask = 0xFFFF;

}  // namespace

void ViaSignals::addHole(const exact::Drill& drill) {
  // The index in probes_ is the probe number that addHit and signalOf take; the probe keeps the
  // radius.
  probes_.push_back({drill.at, drill.diameter / 2});
}

void ViaSignals::beginFile(std::size_t file, std::string name) {
  files_.push_back(std::move(name));
  // The file's unnamed pieces form one run in unnamed_ from here on, so its pieces must all be
  // added before the next beginFile. The key `file` is the caller's number, while fileNumber()
  // counts the files in the order they began.
  byFile_[file] = {static_cast<std::uint32_t>(unnamed_.size()), 0};
  current_ = file;
}

std::uint32_t ViaSignals::nameId(std::string_view signal) {
  // Ids count up from 0 and index names_ and isNet_ alike, so the two must grow together.
  const auto [at, added] =
      nameIds_.try_emplace(std::string(signal), static_cast<std::uint32_t>(names_.size()));
  if (added) {
    names_.emplace_back(signal);
    isNet_.push_back(false);
  }
  return at->second;
}

std::uint32_t ViaSignals::fileNumber() const {
  return static_cast<std::uint32_t>(files_.empty() ? 0 : files_.size() - 1);
}

std::uint32_t ViaSignals::addNetPiece(std::string_view signal, std::uint64_t line) {
  const std::uint32_t name = nameId(signal);
  // Only names that come with net copper are marked; a name made up for unnamed copper stays
  // unmarked, and openNets passes over it.
  isNet_[name] = true;
  pieces_.push_back({name, fileNumber(), line, true});
  return static_cast<std::uint32_t>(pieces_.size() - 1);
}

std::uint32_t ViaSignals::addUnnamedPiece(std::uint64_t line) {
  pieces_.push_back({kNoName, fileNumber(), line, false});
  const auto piece = static_cast<std::uint32_t>(pieces_.size() - 1);
  unnamed_.push_back(piece);
  if (const auto file = byFile_.find(current_); file != byFile_.end()) ++file->second.unnamed;
  return piece;
}

void ViaSignals::addHit(std::uint32_t probe, std::uint32_t piece, int layer, std::uint32_t order) {
  // Later steps index by these numbers without a check, so a hit out of range is dropped here.
  if (probe >= probes_.size() || piece >= pieces_.size()) return;
  const std::uint64_t rank =
      ((static_cast<std::uint64_t>(layer) & kRankLayerMask) << kRankLayerShift) | order;
  hits_.push_back({probe, piece, rank});
}

void ViaSignals::notChecked() {
  notChecked_.push_back(files_.empty() ? std::string() : files_.back());
}

std::uint32_t ViaSignals::root(std::vector<std::uint32_t>& parent, std::uint32_t node) {
  while (parent[node] != node) {
    // Each step points the node at its grandparent, which shortens the path for later calls.
    parent[node] = parent[parent[node]];
    node = parent[node];
  }
  return node;
}

void ViaSignals::join() {
  const auto pieceCount = static_cast<std::uint32_t>(pieces_.size());
  // Pieces come first, then probes: with 3 pieces and 2 probes, probe 1 is node 4. The size also
  // tells whether join() has run for the present pieces and probes. Hits don't change it, so they
  // must all be in before the first join.
  joins_.resize(pieces_.size() + probes_.size());
  std::iota(joins_.begin(), joins_.end(), 0u);
  // A via joins the unnamed pieces it meets, on every layer; a net's
  // copper stays its own.
  for (const Hit& hit : hits_) {
    // Were net pieces united too, a via touching two nets would merge them into one group.
    if (pieces_[hit.piece].net) continue;
    const std::uint32_t a = root(joins_, hit.piece), b = root(joins_, pieceCount + hit.probe);
    if (a != b) joins_[std::max(a, b)] = std::min(a, b);
  }
  // Nets are looked up in a second pass, because roots are final only once all unions are done.
  // Only the entries at roots are used.
  joined_.assign(joins_.size(), Joined{});
  for (const Hit& hit : hits_) {
    if (!pieces_[hit.piece].net) continue;
    Joined& joined = joined_[root(joins_, pieceCount + hit.probe)];
    if (hit.rank < joined.rank) {
      joined.rank = hit.rank;
      joined.net = pieces_[hit.piece].name;
    }
  }
}

std::uint32_t ViaSignals::nameOfJoined(std::uint32_t piece, exact::script::SignalNames& names) {
  // A new join() clears the names already given to groups, so no piece or probe may be added once
  // naming has begun.
  if (joins_.size() != pieces_.size() + probes_.size()) join();
  Joined& joined = joined_[root(joins_, piece)];
  if (joined.net != kNoName) return joined.net;
  // The name is kept at the group's root, so a group uses up one of `names` however many pieces it
  // has.
  if (joined.name == kNoName) joined.name = nameId(names.nextPiece());
  return joined.name;
}

std::string ViaSignals::pieceSignal(std::size_t file, std::uint32_t piece,
                                    exact::script::SignalNames& names, bool& joined) {
  const auto found = byFile_.find(file);
  if (found == byFile_.end() || piece >= found->second.unnamed) {
    joined = false;
    return names.nextPiece();
  }
  const std::uint32_t number = unnamed_[found->second.firstUnnamed + piece];
  if (joins_.size() != pieces_.size() + probes_.size()) join();
  const Joined& before = joined_[root(joins_, number)];
  // This must be read before nameOfJoined, which may fill in the same entry; afterwards it would
  // be true for every piece.
  joined = before.net != kNoName || before.name != kNoName;
  const std::uint32_t name = nameOfJoined(number, names);
  pieces_[number].name = name;
  return names_[name];
}

void ViaSignals::finish(exact::script::SignalNames& names) {
  // Pieces the second reading never asked for get their name here, since the steps below compare
  // pieces by name.
  for (const std::uint32_t piece : unnamed_) {
    if (pieces_[piece].name == kNoName) pieces_[piece].name = nameOfJoined(piece, names);
  }
  // The stable sort keeps a probe's hits in the order they were added, which decides the unnamed
  // piece that counts as its first.
  std::stable_sort(hits_.begin(), hits_.end(),
                   [](const Hit& a, const Hit& b) { return a.probe < b.probe; });
  firstHit_.assign(probes_.size() + 1, 0);
  // Each count goes one place up, so the running sum gives where each probe's hits start. Probes
  // with 2, 0 and 1 hits give 0, 2, 2, 3: probe 1 has the empty range from 2 to 2.
  for (const Hit& hit : hits_) ++firstHit_[hit.probe + 1];
  std::partial_sum(firstHit_.begin(), firstHit_.end(), firstHit_.begin());
  // A via takes the first net it meets, else the signal of the unnamed
  // copper it meets, which the vias gave one.
  signal_.assign(probes_.size(), kNoName);
  for (std::uint32_t probe = 0; probe < probes_.size(); ++probe) {
    std::uint64_t best = kNoRank;
    for (std::uint32_t k = firstHit_[probe]; k < firstHit_[probe + 1]; ++k) {
      const Piece& piece = pieces_[hits_[k].piece];
      // A net replaces an unnamed signal found earlier, since `best` is still kNoRank then;
      // unnamed copper never replaces a net.
      if (piece.net && hits_[k].rank < best) {
        best = hits_[k].rank;
        signal_[probe] = piece.name;
      } else if (!piece.net && best == kNoRank && signal_[probe] == kNoName) {
        signal_[probe] = piece.name;
      }
    }
  }
  parent_.resize(pieces_.size());
  std::iota(parent_.begin(), parent_.end(), 0u);
  // A via joins the pieces of its own signal that it meets; the copper of
  // another signal it meets stays apart, as in the editor.
  for (std::uint32_t probe = 0; probe < probes_.size(); ++probe) {
    const std::uint32_t name = signal_[probe];
    std::uint32_t first = kNoName;
    for (std::uint32_t k = firstHit_[probe]; k < firstHit_[probe + 1]; ++k) {
      const std::uint32_t piece = hits_[k].piece;
      // Unnamed copper that took a net's name in the join has the same id as the net's own pieces,
      // so it can connect them here.
      if (pieces_[piece].name != name) continue;
      if (first == kNoName) {
        first = piece;
        continue;
      }
      const std::uint32_t a = root(parent_, first), b = root(parent_, piece);
      if (a != b) parent_[std::max(a, b)] = std::min(a, b);
    }
  }
}

std::string_view ViaSignals::signalOf(std::uint32_t probe) const {
  if (probe >= signal_.size() || signal_[probe] == kNoName) return {};
  return names_[signal_[probe]];
}

std::string_view ViaSignals::otherSignal(std::uint32_t probe) const {
  // Before finish() both tables are empty and the answer is empty. The second test also catches
  // the highest probe number, where adding 1 wraps to 0.
  if (probe + 1 >= firstHit_.size() || probe >= signal_.size()) return {};
  const std::uint32_t name = signal_[probe];
  for (std::uint32_t k = firstHit_[probe]; k < firstHit_[probe + 1]; ++k) {
    const std::uint32_t other = pieces_[hits_[k].piece].name;
    if (other != name && other != kNoName) return names_[other];
  }
  return {};
}

// For each net whose copper stays in several pieces, the first piece of
// each, by name in the order the names came.
std::vector<std::vector<std::uint32_t>> ViaSignals::openNets() const {
  // The sizes differ until finish() has run on a board with pieces.
  if (parent_.size() != pieces_.size()) return {};
  std::vector<std::vector<std::uint32_t>> byName(names_.size());
  std::vector<bool> rootSeen(pieces_.size(), false);
  for (std::uint32_t piece = 0; piece < pieces_.size(); ++piece) {
    if (pieces_[piece].name == kNoName || !isNet_[pieces_[piece].name]) continue;
    // The path is walked without shortening, as root() would write to parent_ and this method is
    // const.
    std::uint32_t r = piece;
    while (parent_[r] != r) r = parent_[r];
    // Only pieces of one name are ever united, so each root counts once, under a single name.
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
  // Closes the bracket opened before the first net shown; with four or more open nets the dots
  // stand for the rest.
  return line + (open.size() > kOpenNetsShown ? ", ...)" : ")");
}

std::vector<std::string> ViaSignals::noteLines() const {
  std::vector<std::string> lines;
  if (!notChecked_.empty() || parent_.size() != pieces_.size()) return lines;
  const std::vector<std::vector<std::uint32_t>> open = openNets();
  if (open.empty()) return lines;
  lines.push_back("# the layers joined by the vias: nets whose copper is not one connected piece");
  for (const std::vector<std::uint32_t>& pieces : open) {
    std::string line = "# " + quotedSignal(names_[pieces_[pieces.front()].name]) + ": " +
                       counted(pieces.size(), "piece", "pieces") + ", from";
    // Every piece is listed with its own file, as a net's pieces may lie in different files.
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
