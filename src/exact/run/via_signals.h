// The vias of a board and the signals they join: each plated hole takes the
// signal of the copper it meets on the copper layers, and the nets are
// checked across the layers the vias join.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exact/layers/copper_pieces.h"
#include "exact/shapes/drills.h"

namespace plotvex {

class ViaSignals {
 public:
  // A signal a via meets, and how it ranks among the others it meets: a
  // net before an unnamed piece, then the lower copper layer, then on one
  // layer the net the file named first (or the piece that came first).
  struct Candidate {
    std::uint64_t rank = 0;
    std::string_view signal;
  };

  // The plated holes of the board, in the order the drill files give them,
  // before the copper is read.
  void addHole(const exact::Drill& drill);
  std::span<const exact::Probe> probes() const { return probes_; }

  // A copper file begins; its pieces and hits follow.
  void beginFile(std::string name);
  // A connected piece of one signal's copper on the file's layer, from the
  // Gerber line given; `net` for a net's copper. Returns its number.
  std::uint32_t addPiece(std::string_view signal, bool net, std::uint64_t line);
  // The hole `probe` meets the piece `piece` on `layer`; `order` ranks it on
  // the layer.
  void addHit(std::uint32_t probe, std::uint32_t piece, int layer, std::uint32_t order);
  // The file's copper went under one signal without its pieces: the nets
  // are not checked.
  void notChecked();
  // The signal the hole meets first so far, if any.
  std::optional<Candidate> bestSoFar(std::uint32_t probe) const;

  // After the copper: joins the pieces each via meets under its signal.
  void finish();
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
    std::uint32_t name = 0;
    std::uint32_t file = 0;
    std::uint64_t line = 0;
  };
  struct Hit {
    std::uint32_t probe = 0;
    std::uint32_t piece = 0;
  };
  struct Best {
    std::uint64_t rank = ~std::uint64_t{0};
    std::uint32_t name = kNoName;
  };
  static constexpr std::uint32_t kNoName = ~std::uint32_t{0};

  std::uint32_t nameId(std::string_view signal);
  std::uint32_t root(std::uint32_t piece);
  std::vector<std::vector<std::uint32_t>> openNets() const;

  std::vector<exact::Probe> probes_;
  std::vector<Best> best_;  // by probe
  std::vector<std::string> names_;
  std::vector<bool> isNet_;  // by name
  std::unordered_map<std::string, std::uint32_t> nameIds_;
  std::vector<std::string> files_;
  std::vector<Piece> pieces_;
  std::vector<Hit> hits_;
  std::vector<std::uint32_t> parent_;    // by piece, after finish()
  std::vector<std::uint32_t> firstHit_;  // by probe, into hits_; one more at the end
  std::vector<std::string> notChecked_;
};

}  // namespace plotvex
