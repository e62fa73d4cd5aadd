// Circular interpolation: the ARC and CIRCLE commands written for G02 and G03, in script units.
//
// The command words keep the letter case they have always had ("CIRCle",
// "Wire"): the editor reads any case, and every script stays byte for byte
// the script it was.
#include "script/arcs.h"

#include <cstdint>
#include <string_view>

#include "core/channels.h"
#include "core/converter_state.h"
#include "core/number_reading.h"
#include "core/number_text.h"

namespace plotvex {

namespace {

// "(     10.00000       5.00000", the closing bracket left to the caller.
Out& point(Out& out, Num u, Num v) {
  return out.text("(").coordinate(u).text(" ").coordinate(v);
}

}  // namespace

// Every value below is in script units: single values are scaled in single
// precision, the offsets and the points built from them in double precision,
// each point computed in file units first and then scaled.
void writeArc(ConverterState& state, const ArcBlock& arc, Turn turn) {
  const bool clockwise = turn == Turn::Clockwise;
  const float scale = state.outputScale;
  const double scaleD = scale;
  const float x0 = state.currentX;
  const float y0 = state.currentY;
  const Num startX = Single(x0 * scale), startY = Single(y0 * scale);
  const Num endX = Single(arc.newX * scale), endY = Single(arc.newY * scale);
  const Num width = Single(state.currentSize * scale);

  // "# G02 Clockwise  10          5  12  7  2  0  0 ' ( 12  7 ); " continues
  // a line left open, as the "WirE " after a flash is; after any other text,
  // an arc before this one included, it begins a line.
  Out out = scriptOut(state);
  out.text(clockwise ? "# G02 Clockwise " : "# G03 Counterclockwise ").plain(startX);
  if (clockwise) out.zone();
  out.plain(startY)
      .plain(endX)
      .plain(endY)
      .plain(Double(arc.i * scaleD))
      .plain(Double(arc.j * scaleD))
      .plain(Int(arc.k))
      .text("' (")
      .plain(endX)
      .plain(endY)
      .text(clockwise ? "); " : ");")
      .end();
  // The terminator ends the WIRE command that was open.
  out.text(clockwise ? ";;" : ";;;").end();

  const bool multiQuadrant = state.multiQuadrant;
  if (multiQuadrant && arc.newX == x0 && arc.newY == y0) {
    // A whole turn: a circle about the centre, through the start point.
    out.text("CIRCle ");
    point(out, Double((x0 + arc.i) * scaleD), Double((y0 + arc.j) * scaleD)).text(") ");
    point(out, endX, endY).text(");").end();
    if (!clockwise) out.text(";").end();
  } else {
    // The point opposite the start on the circle fixes the editor's arc.
    double oppositeX = x0 + 2.0 * arc.i;
    double oppositeY = y0 + 2.0 * arc.j;
    if (!clockwise && !multiQuadrant) {
      oppositeX = static_cast<double>(toSingle(x0 + arc.i)) + arc.i;
      oppositeY = static_cast<double>(toSingle(y0 + arc.j)) + arc.j;
    }
    const Num oppX = Double(oppositeX * scaleD), oppY = Double(oppositeY * scaleD);
    if (clockwise) {
      out.text(multiQuadrant ? "ARC CW " : ";ARC CW ").plain(width);
      point(out, startX, startY).text(") ");
      point(out, oppX, oppY).text(") ");
      point(out, endX, endY).text(");").end();
      if (multiQuadrant) out.text(";").end();
    } else if (multiQuadrant) {
      out.text("ARC CCW ").plain(width);
      point(out, startX, startY).text(") ");
      point(out, oppX, oppY).text(") ");
      point(out, endX, endY).text(");").end().text(";").end().text(";").end();
    } else {
      out.text("ARC CCW ").plain(width);
      point(out, startX, startY).text(")");
      point(out, oppX, oppY).text(")").end();
      point(out, endX, endY).text(");").end();
    }
  }

  // A new WIRE command starts at the end point for the draws that follow:
  // its start point is a line of its own, without the ";" that would end the
  // command.
  state.currentX = arc.newX;
  state.currentY = arc.newY;
  out.text("Wire ").picture("####.#####", {Single(state.apertureWidth * scale)}).text(" ").end();
  point(out, endX, endY).text(") ").end();
}

}  // namespace plotvex
