// Holes and slots as EAGLE script commands.
#include "exact/eagle/drill_commands.h"

#include <utility>

#include "exact/eagle/script_commands.h"
#include "exact/eagle/script_numbers.h"

namespace plotvex::exact {

namespace {

using script::kLineEnd;

// Coordinates go through toFixed, so a point is rounded to 0.00001 and written like "(12.7 -3)".
void appendPoint(std::string& out, Point at) {
  out.append("(");
  script::appendScriptNumber(out, at.x);
  out.append(" ");
  script::appendScriptNumber(out, at.y);
  out.append(")");
}

}  // namespace

DrillCommands::DrillCommands(SignalOf signalOf) : signalOf_(std::move(signalOf)) {}

void DrillCommands::drillSize(double diameter, std::string& out) {
  const script::Fixed size = script::toFixed(diameter);
  // Sizes are compared after rounding: 0.8 and 0.800001 both give 80000, so the second writes
  // nothing. The initial -1 matches no diameter of zero or more, so the first size is written.
  if (size == drill_) return;
  drill_ = size;
  out.append("CHANGE DRILL ");
  script::appendFixed(out, size);
  out.append(";").append(kLineEnd);
}

// The drill size and layer already set are remembered between calls, so successive calls must
// append to one script, with no other layer or drill change slipped in between.
void DrillCommands::write(const Drill& drill, std::string& out) {
  if (drill.kind == Drill::Kind::slot) {
    ++counts_.slots;
    if (!millingLayer_) {
      out.append("CHANGE LAYER ")
          .append(std::to_string(kMillingLayer))
          .append(";")
          .append(kLineEnd);
      millingLayer_ = true;
    }
    out.append("WIRE ");
    script::appendScriptNumber(out, drill.diameter);
    out.append(" ");
    appendPoint(out, drill.at);
    out.append(" ");
    appendPoint(out, drill.to);
    out.append(";").append(kLineEnd);
    // A slot carries its width in the WIRE itself, so the drill in force stays as it was.
    return;
  }
  drillSize(drill.diameter, out);
  if (drill.plating == Plating::plated) {
    ++counts_.vias;
    out.append("VIA ");
    if (signalOf_) {
      const std::string signal = signalOf_(drill);
      if (!signal.empty()) {
        script::appendQuotedName(out, signal);
        out.append(" ");
      }
    }
  } else {
    ++counts_.holes;
    out.append("HOLE ");
  }
  appendPoint(out, drill.at);
  out.append(";").append(kLineEnd);
}

}  // namespace plotvex::exact
