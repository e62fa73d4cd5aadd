// The vias of a board and the signals they join: the copper files are read
// twice. The first reading finds each file's pieces and the holes each
// meets, and the vias join the unnamed pieces of all layers into one
// union-find; the second writes every file with the names the whole board
// gives its pieces. The nets are checked across the layers the vias join.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exact/eagle/signal_names.h"
#include "exact/layers/copper_pieces.h"
#include "exact/shapes/drills.h"

namespace plotvex {

class ViaSignals {
 public:
  // The plated holes of the board, in the order the drill files give them,
  // before the copper is read.
  void addHole(const exact::Drill& drill);
  std::span<const exact::Probe> probes() const { return probes_; }

  // The first reading. A copper file begins (`file` tells it from the
  // board's others, in both readings); its pieces and hits follow.
  void beginFile(std::size_t file, std::string name);
  // A connected piece of a net's copper on the file's layer, from the
  // Gerber line given. Returns its number.
  std::uint32_t addNetPiece(std::string_view signal, std::uint64_t line);
  // A piece of unnamed copper, numbered on in the file from its first.
  std::uint32_t addUnnamedPiece(std::uint64_t line);
  // The hole `probe` meets the piece `piece` on `layer`; `order` ranks a
  // net's piece on the layer (the net the file named first, first).
  void addHit(std::uint32_t probe, std::uint32_t piece, int layer, std::uint32_t order);
  // The file's copper went under one signal without its pieces: the nets
  // are not checked.
  void notChecked();

  // After the first reading: the vias join the unnamed pieces they meet,
  // across the layers; a net takes the unnamed copper it reaches so, the
  // first net (the lower layer, then the one its file named first) where
  // it reaches two.
  void join();

  // The second reading: the signal of the unnamed piece `piece` (numbered
  // from 0) of the file `file`: the net its copper reaches through the
  // vias, or a name of its own, the next of `names` where no piece before
  // it took one. `joined`: the piece took a signal given out before it.
  std::string pieceSignal(std::size_t file, std::uint32_t piece, exact::script::SignalNames& names,
                          bool& joined);

  // After the second reading: each via's signal. A via that meets a net
  // takes it (the first by the order above where it meets two); one that
  // meets only unnamed copper takes that copper's signal.
  void finish(exact::script::SignalNames& names);
  // The via's signal ("" where it meets no copper), and another signal it
  // meets too ("" for none).
  std::string_view signalOf(std::uint32_t probe) const;
  std::string_view otherSignal(std::uint32_t probe) const;

  // "nets: N named, C connected, O open (...)" across the layers, or why the
  // nets are not checked; empty when the board has no named net. And the
  // comment lines for PLVNOTES.SCR of the nets that stay open.
  std::string netsLine() const;
  std::vector<std::string> noteLines() const;

 private:
  struct Piece {
    std::uint32_t name = kNoName;  // of an unnamed piece: once named
    std::uint32_t file = 0;
    std::uint64_t line = 0;
    bool net = false;
  };
  struct Hit {
    std::uint32_t probe = 0;
    std::uint32_t piece = 0;
    std::uint64_t rank = 0;
  };
  struct File {
    std::uint32_t firstUnnamed = 0;  // into unnamed_
    std::uint32_t unnamed = 0;
  };
  // What the vias join: the first net it reaches, and its name once given.
  struct Joined {
    std::uint64_t rank = kNoRank;
    std::uint32_t net = kNoName;
    std::uint32_t name = kNoName;
  };
  static constexpr std::uint32_t kNoName = ~std::uint32_t{0};
  static constexpr std::uint64_t kNoRank = ~std::uint64_t{0};

  std::uint32_t nameId(std::string_view signal);
  static std::uint32_t root(std::vector<std::uint32_t>& parent, std::uint32_t node);
  std::uint32_t fileNumber() const;
  // The signal of what the vias joined the unnamed piece to, named now
  // where nothing named it before.
  std::uint32_t nameOfJoined(std::uint32_t piece, exact::script::SignalNames& names);
  std::vector<std::vector<std::uint32_t>> openNets() const;

  std::vector<exact::Probe> probes_;
  std::vector<std::string> names_;
  std::vector<bool> isNet_;  // by name
  std::unordered_map<std::string, std::uint32_t> nameIds_;
  std::vector<std::string> files_;
  std::unordered_map<std::size_t, File> byFile_;
  std::size_t current_ = 0;
  std::vector<Piece> pieces_;
  std::vector<std::uint32_t> unnamed_;  // the unnamed pieces, file by file
  std::vector<Hit> hits_;
  // The union-find of the first reading: the pieces, then the probes.
  std::vector<std::uint32_t> joins_;
  std::vector<Joined> joined_;           // by root of joins_
  std::vector<std::uint32_t> signal_;    // by probe, after finish()
  std::vector<std::uint32_t> parent_;    // by piece, after finish()
  std::vector<std::uint32_t> firstHit_;  // by probe, into hits_; one more at the end
  std::vector<std::string> notChecked_;
};

}  // namespace plotvex
