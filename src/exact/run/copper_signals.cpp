// Exact mode's copper on the signal layers: every object under a signal, and the report of the
// nets.
#include "exact/run/copper_signals.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "exact/eagle/script_commands.h"
#include "exact/run/report_text.h"
#include "exact/run/via_signals.h"

namespace plotvex {

namespace {

using exact::report::commentText;
using exact::report::counted;
using exact::report::quotedSignal;

// The copper kept to find its pieces may take this much memory: the
// largest real copper file takes a few megabytes.
constexpr std::size_t kKeptCopperLimit = std::size_t{48} << 20;
constexpr std::size_t kMebibyte = std::size_t{1} << 20;
// Open nets named on the screen; PLVNOTES.SCR lists them all.
constexpr std::size_t kOpenNetsShown = 3;

// Layers 1 to 16 inclusive. Objects on other layers are refused by take(), and their caller has to
// draw them.
bool isSignalLayer(int layer) {
  return layer >= 1 && layer <= 16;
}

}  // namespace

// plan_ settles which net or piece an object belongs to and hands it back through this callback,
// where nameOf() turns that into a signal name for write_. The callback holds `this`, so the
// object has to stay where it was built. plan_ is declared last in the class, so it is built after
// the members the callback uses and destroyed before them.
CopperSignals::CopperSignals(int wireLayer, int padLayer, exact::script::SignalNames& names,
                             Write write)
    : wireLayer_(wireLayer),
      padLayer_(padLayer),
      names_(names),
      write_(std::move(write)),
      plan_([this](const exact::Object& object,
                   const exact::CopperSignal& signal) { write_(object, nameOf(signal)); },
            kKeptCopperLimit) {}

bool CopperSignals::anySignalLayer(int wireLayer, int padLayer) {
  return isSignalLayer(wireLayer) || isSignalLayer(padLayer);
}

// Ids count from 1 and net `id` sits at nets_[id - 1], so a gap has to be filled before the new
// net is added. With one net held, id 4 first adds N$2 and N$3 as placeholders and then lands at
// index 3. An id that already has a place is ignored, as is kNoNet. Names pass through
// names_.forNet(), so the signal may differ from the Gerber name.
void CopperSignals::net(exact::NetId id, std::string_view name) {
  if (id == exact::kNoNet || id <= nets_.size()) return;
  while (nets_.size() + 1 < id)
    nets_.push_back({"", names_.forNet("N$" + std::to_string(nets_.size() + 1))});
  nets_.push_back({std::string(name), names_.forNet(name)});
}

int CopperSignals::layerOf(const exact::Object& object) const {
  return object.target == exact::Target::padLayer ? padLayer_ : wireLayer_;
}

// Two tests decide: the layer the object's target is drawn on, and dark polarity. On false nothing
// has been kept, so the object stays the caller's to handle.
bool CopperSignals::take(const exact::Object& object) {
  const int layer = layerOf(object);
  if (!isSignalLayer(layer) || object.polarity != exact::Polarity::dark) return false;
  plan_.take(object, layer);
  return true;
}

// Only the address of `vias` is kept, so it must live until the last use here. The callback reads
// surveying_ when it runs: a survey reports this file's pieces to the vias, the other reading
// fetches their names from them.
void CopperSignals::joinVias(ViaSignals& vias, std::size_t file, std::string fileName,
                             bool surveying) {
  vias_ = &vias;
  file_ = file;
  fileName_ = std::move(fileName);
  surveying_ = surveying;
  plan_.probe(vias.probes(), [this] { surveying_ ? survey() : solved(); });
}

void CopperSignals::finish() {
  plan_.finish();
  // A surveyed file whose copper went past the memory limit is still begun in the board's list,
  // and is marked as not checked.
  if (vias_ && surveying_ && plan_.overLimit()) {
    vias_->beginFile(file_, fileName_);
    vias_->notChecked();
  }
}

// The first reading: the file's pieces and what the holes meet join the
// board's.
void CopperSignals::survey() {
  const exact::CopperPieces& pieces = plan_.pieces();
  vias_->beginFile(file_, fileName_);
  if (pieces.tooDense()) vias_->notChecked();
  // Holds the board-wide number of each net's first piece. A hit gives its piece counted within
  // the net, so the two are added: if a net's pieces got numbers 7, 8 and 9, a hit on netPiece 2
  // belongs to 9. This needs addNetPiece() to number the pieces of one net consecutively, so
  // nothing else may be added between them.
  std::unordered_map<exact::NetId, std::uint32_t> netBase;
  for (const exact::NetPieces& net : pieces.nets()) {
    for (std::size_t k = 0; k < net.firstObjects.size(); ++k) {
      const std::uint32_t number =
          vias_->addNetPiece(signalOfNet(net.net), pieces.lineOf(net.firstObjects[k]));
      if (k == 0) netBase[net.net] = number;
    }
  }
  const std::uint32_t unnamed = pieces.unnamedPieces();
  const std::vector<std::uint32_t>& firsts = pieces.pieceFirstObjects();
  // The unnamed pieces follow the same scheme with a single base, as they are added in one
  // unbroken run.
  std::uint32_t pieceBase = 0;
  for (std::uint32_t p = 0; p < unnamed; ++p) {
    const std::uint64_t line = p < firsts.size() ? pieces.lineOf(firsts[p]) : 0;
    const std::uint32_t number = vias_->addUnnamedPiece(line);
    if (p == 0) pieceBase = number;
  }
  for (const exact::ProbeHit& hit : pieces.probeHits()) {
    if (hit.signal.net != exact::kNoNet) {
      const auto base = netBase.find(hit.signal.net);
      // A hit on a net without listed pieces has no number to refer to and is dropped, as is one
      // on an unnamed piece beyond the count below.
      if (base == netBase.end()) continue;
      vias_->addHit(hit.probe, base->second + hit.netPiece, hit.layer, hit.signal.net);
    } else if (hit.signal.piece < unnamed) {
      vias_->addHit(hit.probe, pieceBase + hit.signal.piece, hit.layer, hit.signal.piece);
    }
  }
}

// The second reading: the pieces are known, and each unnamed one takes the
// signal the vias gave it across the board, in the order of its first object.
void CopperSignals::solved() {
  const std::uint32_t unnamed = plan_.pieces().unnamedPieces();
  pieces_.clear();
  joinedByVia_.assign(unnamed, false);
  for (std::uint32_t p = 0; p < unnamed; ++p) {
    // A plain bool receives the answer because an element of std::vector<bool> can't bind to a
    // bool reference. Both vectors are indexed by piece number, so they are filled in step.
    bool joined = false;
    pieces_.push_back(vias_->pieceSignal(file_, p, names_, joined));
    joinedByVia_[p] = joined;
  }
}

void CopperSignals::writeWhatWaits() {
  plan_.giveUp();
}

// The reference points into nets_ or pieces_ and holds only until that vector next grows, so use
// it before another net or piece is added. Asking for a net also marks it as written, which is
// what lets the reports mention its changed name.
const std::string& CopperSignals::nameOf(const exact::CopperSignal& signal) {
  if (signal.net != exact::kNoNet) {
    // An object may carry a net id that was never declared; it's registered here so that the index
    // below is valid.
    if (signal.net > nets_.size()) net(signal.net, "N$" + std::to_string(signal.net));
    Net& net = nets_[signal.net - 1];
    net.written = true;
    return net.signal;
  }
  // The first reading of a board writes nothing: its pieces take no name.
  static const std::string unnamed;
  // Leaving before the loop means that no piece name is drawn from names_ during a survey.
  // Otherwise the loop draws names up to the piece asked for: piece 2 with an empty list draws
  // three.
  if (surveying_) return unnamed;
  while (pieces_.size() <= signal.piece) pieces_.push_back(names_.nextPiece());
  return pieces_[signal.piece];
}

// Unlike nameOf(), this neither adds a net nor marks one as written, so the reports can call it
// freely. Id 0 or an unknown id gives an empty name.
const std::string& CopperSignals::signalOfNet(exact::NetId id) const {
  static const std::string none;
  return id >= 1 && id <= nets_.size() ? nets_[id - 1].signal : none;
}

std::vector<std::string> CopperSignals::screenLines() const {
  std::vector<std::string> lines;
  const exact::CopperPieces& pieces = plan_.pieces();
  if (plan_.overLimit()) {
    lines.push_back("copper beyond " + std::to_string(kKeptCopperLimit / kMebibyte) +
                    " MiB: the unnamed copper is one signal, " +
                    (pieces_.empty() ? std::string("none") : pieces_.front()) +
                    ", and the nets are not checked");
  }
  if (pieces.tooDense()) {
    lines.push_back(
        "copper too dense to tell its pieces apart in time: the unnamed copper is one "
        "signal, " +
        (pieces_.empty() ? std::string("none") : pieces_.front()) +
        ", and the nets are not checked");
  }
  const std::vector<exact::NetPieces>& nets = pieces.nets();
  if (!nets.empty()) {
    std::size_t open = 0;
    bool split = false;
    std::string shown;
    for (const exact::NetPieces& net : nets) {
      // A net with two or more pieces is open. The first three are named and the rest only
      // counted: with ten nets of which two are open, the line reads "nets: 10 named, 8 connected,
      // 2 open" followed by both names and their piece counts in brackets.
      if (net.firstObjects.size() < 2) continue;
      split = split || net.onSeveralLayers;
      if (++open <= kOpenNetsShown) {
        shown += (open == 1 ? " (" : ", ") + signalOfNet(net.net) + ": " +
                 counted(net.firstObjects.size(), "piece", "pieces");
      }
    }
    if (open > kOpenNetsShown) shown += ", ...";
    if (open != 0) shown += ")";
    std::string line = "nets: " + std::to_string(nets.size()) + " named, " +
                       std::to_string(nets.size() - open) + " connected";
    if (open != 0) line += ", " + std::to_string(open) + " open" + shown;
    lines.push_back(line);
    if (split) {
      lines.push_back("(layer " + std::to_string(wireLayer_) + " draws and layer " +
                      std::to_string(padLayer_) + " flashes never touch: give one layer for both)");
    }
  }
  if (const std::uint32_t unnamed = pieces.unnamedPieces();
      unnamed != 0 && !pieces_.empty() && !pieces.tooDense()) {
    std::vector<const std::string*> own;
    for (std::size_t p = 0; p < pieces_.size(); ++p) {
      // joinedByVia_ stays empty when no vias were joined, so a piece without an entry counts as
      // having a signal of its own.
      if (p >= joinedByVia_.size() || !joinedByVia_[p]) own.push_back(&pieces_[p]);
    }
    if (own.size() != pieces_.size()) {
      lines.push_back("unnamed copper: " +
                      counted(pieces_.size() - own.size(), "piece joined", "pieces joined") +
                      " by vias to the signals of other copper");
    }
    if (!own.empty()) {
      lines.push_back("unnamed copper: " + counted(own.size(), "piece", "pieces") +
                      (own.size() == 1
                           ? ", signal " + *own.front()
                           : ", each a signal of its own, " + *own.front() + " to " + *own.back()));
    }
  }
  if (!pieces.joined().empty()) {
    lines.push_back(counted(pieces.joined().size(), "piece", "pieces") +
                    " of unnamed copper touching two nets, written under the first (PLVNOTES.SCR)");
  }
  // Nets that were declared but drew no copper are left out, since their names don't appear in the
  // script.
  const auto renamed =
      static_cast<std::size_t>(std::count_if(nets_.begin(), nets_.end(), [](const Net& n) {
        return n.written && n.signal != n.gerberName;
      }));
  if (renamed != 0) {
    lines.push_back(counted(renamed, "net name", "net names") +
                    " changed into signal names EAGLE takes (PLVNOTES.SCR)");
  }
  return lines;
}

std::vector<std::string> CopperSignals::noteLines(std::string_view gerberName) const {
  std::vector<std::string> lines;
  const std::string file = "# " + commentText(gerberName) + ": ";
  // Each of the three sections pushes its heading with its first entry, so a section without
  // entries leaves no trace. The flag is reset before the next section starts.
  bool headed = false;
  for (const Net& net : nets_) {
    if (!net.written || net.signal == net.gerberName) continue;
    if (!headed) lines.push_back(file + "net names changed into signal names EAGLE takes");
    headed = true;
    lines.push_back("# " + quotedSignal(net.signal) + " is the net \"" +
                    commentText(net.gerberName) + "\"");
  }
  const exact::CopperPieces& pieces = plan_.pieces();
  headed = false;
  for (const exact::NetPieces& net : pieces.nets()) {
    if (net.firstObjects.size() < 2) continue;
    if (!headed) lines.push_back(file + "nets whose copper is not one connected piece");
    headed = true;
    std::string line = "# " + quotedSignal(signalOfNet(net.net)) + ": " +
                       counted(net.firstObjects.size(), "piece", "pieces") + ", from lines";
    // The source line of each piece's first object lets a reader find the separate parts of the
    // net in the Gerber file.
    for (std::size_t k = 0; k < net.firstObjects.size(); ++k) {
      line += (k == 0 ? " " : ", ") + std::to_string(pieces.lineOf(net.firstObjects[k]));
    }
    lines.push_back(line);
  }
  headed = false;
  for (const exact::JoinedNets& joined : pieces.joined()) {
    if (!headed)
      lines.push_back(file + "unnamed copper touching two nets, written under the first");
    headed = true;
    lines.push_back("# the piece from line " + std::to_string(pieces.lineOf(joined.firstObject)) +
                    ": " + quotedSignal(signalOfNet(joined.net)) + ", touching " +
                    quotedSignal(signalOfNet(joined.other)) + " too");
  }
  return lines;
}

}  // namespace plotvex
