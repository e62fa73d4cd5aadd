// Which copper touches which: the connected pieces of the copper on each
// signal layer, found where shapes meet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "exact/shapes/objects.h"

namespace plotvex::exact {

// What an object of copper is written under: a net of the file, or the
// piece of unnamed copper it lies in.
struct CopperSignal {
  NetId net = kNoNet;
  // With kNoNet: the piece, numbered from 0 in the order of the first object
  // of each piece.
  std::uint32_t piece = 0;
  bool operator==(const CopperSignal&) const = default;
};

// A net with copper, and where each of its connected pieces begins: the
// first object of each piece in the order added.
struct NetPieces {
  NetId net = kNoNet;
  std::vector<std::uint32_t> firstObjects;
  // Its copper lies on more than one layer, which no piece joins.
  bool onSeveralLayers = false;
};

// Unnamed copper that touches the copper of more than one net: it is
// written under the first of them (the one the file named first).
struct JoinedNets {
  std::uint32_t firstObject = 0;  // of the unnamed piece
  NetId net = kNoNet;             // it is written under
  NetId other = kNoNet;           // another it touches
};

// A drill hole looked for in the copper: a disc, in millimetres.
struct Probe {
  Point centre;
  double radius = 0;
};

// Copper a probe's disc meets (touches or overlaps, as two shapes do): the
// signal of the copper, and for a net which of its pieces (an index into its
// NetPieces::firstObjects).
struct ProbeHit {
  std::uint32_t probe = 0;
  CopperSignal signal;
  std::uint32_t netPiece = 0;
  std::int16_t layer = 0;
  bool operator==(const ProbeHit&) const = default;
};

// Collects the copper of a file object by object, then finds its pieces:
// two shapes on one layer that touch or overlap (closer than one step of
// the editor, 0.1 micrometre) are connected. Unnamed copper (kNoNet) that
// touches the copper of a net joins that net; the rest of it falls into
// pieces of its own, so that no two signals touch. Shapes are kept
// compactly: integer points, curves in straight steps.
class CopperPieces {
 public:
  CopperPieces();
  ~CopperPieces();
  CopperPieces(const CopperPieces&) = delete;
  CopperPieces& operator=(const CopperPieces&) = delete;

  // The object as it lies on `layer`; objects are numbered from 0 in the
  // order they are added.
  void add(const Object& object, int layer);
  std::uint32_t objects() const;
  std::size_t keptBytes() const;

  // Finds what touches what, and what copper each probe meets; then the
  // answers below hold. `probes` is read during the call only.
  void solve(std::span<const Probe> probes = {});

  // The signal of an unnamed object: the net it joins, or its own piece.
  CopperSignal signalOf(std::uint32_t object) const;
  // The copper lies so dense (every shape over hundreds of others, as in a
  // random test file) that finding its pieces was given up: every unnamed
  // object is piece 0, and no net has pieces.
  bool tooDense() const;
  std::uint32_t unnamedPieces() const;
  // Every net with copper, in the order of their ids.
  const std::vector<NetPieces>& nets() const;
  const std::vector<JoinedNets>& joined() const;
  // The first object of each unnamed piece.
  const std::vector<std::uint32_t>& pieceFirstObjects() const;
  // What the probes meet, by probe, then by signal and piece, each once;
  // none where the copper was too dense.
  const std::vector<ProbeHit>& probeHits() const;
  // The Gerber line of an object.
  std::uint64_t lineOf(std::uint32_t object) const;

 private:
  struct Store;
  std::unique_ptr<Store> store_;
};

}  // namespace plotvex::exact
