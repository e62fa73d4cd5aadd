// Exact mode's copper on the signal layers 1 to 16: every object under a
// signal, named for its net or for its piece, and the report of the nets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exact/eagle/signal_names.h"
#include "exact/layers/signal_plan.h"
#include "exact/shapes/objects.h"

namespace plotvex {

struct ConverterState;
class ViaSignals;

class CopperSignals {
 public:
  // Writes an object under the signal name.
  using Write = std::function<void(const exact::Object& object, std::string_view signal)>;

  // `wireLayer` and `padLayer`: where the two targets are drawn; copper is
  // what lies on a signal layer. `names` outlives it: a board's files share
  // theirs.
  CopperSignals(int wireLayer, int padLayer, exact::script::SignalNames& names, Write write);
  CopperSignals(const CopperSignals&) = delete;
  CopperSignals& operator=(const CopperSignals&) = delete;

  // A board's copper, read twice: the holes of its vias are looked for in
  // the copper of the file `fileName` (the board's file `file`). The first
  // reading (`surveying`) hands the pieces and what the holes meet to
  // `vias` and writes nothing of worth; the second names the unnamed pieces
  // as the vias joined them across the board.
  void joinVias(ViaSignals& vias, std::size_t file, std::string fileName, bool surveying);

  // True when some object may lie on a signal layer.
  static bool anySignalLayer(int wireLayer, int padLayer);

  // "%TO.N,GND*%": the file names a net. A net named again (a second
  // reading of the file) keeps its first name.
  void net(exact::NetId id, std::string_view name);
  // Takes the object when it lies on a signal layer; false otherwise.
  bool take(const exact::Object& object);
  // The end of the file: the unnamed copper is written.
  void finish();
  // The reading stopped at a limit: the unnamed copper read so far is
  // written under one signal.
  void writeWhatWaits();

  // The lines for the screen, and the comment lines for PLVNOTES.SCR
  // (headed by the Gerber file's name), after finish().
  std::vector<std::string> screenLines() const;
  std::vector<std::string> noteLines(std::string_view gerberName) const;

 private:
  struct Net {
    std::string gerberName;
    std::string signal;
    bool written = false;
  };

  int layerOf(const exact::Object& object) const;
  const std::string& nameOf(const exact::CopperSignal& signal);
  const std::string& signalOfNet(exact::NetId id) const;
  void solved();
  void survey();

  int wireLayer_;
  int padLayer_;
  exact::script::SignalNames& names_;
  Write write_;
  std::vector<Net> nets_;  // by id, from 1
  std::vector<std::string> pieces_;
  // By piece: the piece took the signal of a via it meets.
  std::vector<bool> joinedByVia_;
  ViaSignals* vias_ = nullptr;
  std::size_t file_ = 0;
  std::string fileName_;
  bool surveying_ = false;
  exact::SignalPlan plan_;
};

}  // namespace plotvex
