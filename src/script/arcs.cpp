// Circular interpolation: the ARC and CIRCLE commands written for G02 and G03, in script units.
#include "script/arcs.h"

#include <cstdint>
#include <string_view>

#include "app/channels.h"
#include "app/converter_state.h"
#include "app/number_text.h"
#include "app/text_cut.h"
#include "gerber/block_reader.h"

namespace plotvex {

namespace {

// The end point and centre offsets of one arc, in file units. The offsets are
// double precision; k is only shown in the comment line.
struct ArcBlock {
  float newX, newY;
  double i, j;
  std::int16_t k;
};

enum class Turn { Clockwise, CounterClockwise };

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "G02X100Y200I50J0D01*" carries its own arc. After "G02*" the arc is the
// next block that is not empty, so the line end after "G02*" does not turn it
// into an empty arc; at the end of the file the arc block is empty.
void takeArcBlock(ConverterState& state) {
  for (char letter : {'X', 'Y', 'I', 'J'}) {
    if (findFrom(state.block, letter, 2) != 0) return;
  }
  do {
    readBlock(state);
  } while (state.block.empty() && !channelAtEnd(state, 1));
}

// The text of an X, Y or K field runs to the next letter: "100" of
// "X100Y200...", and "200" of "Y200D01*", whose "D" is no exponent mark.
std::string_view fieldToNextLetter(std::string_view block, int letterPos) {
  const std::size_t start = static_cast<std::size_t>(letterPos);
  std::size_t end = start;
  while (end < block.size() && !isLetter(block[end])) ++end;
  return block.substr(start, end - start);
}

// The I and J texts are cut by positions instead: I runs to J (or K, or D), J
// to K (or D), the closing letter included, where it stops the number. An I
// after J, a J after K or D, or an offset with neither K nor D after it gives
// a negative length: failure 5.
ArcBlock decodeArcBlock(const ConverterState& state) {
  const std::string_view block = state.block;
  const int pX = findFrom(block, 'X');
  const int pY = findFrom(block, 'Y');
  const int pD = findFrom(block, 'D');
  const int pI = findFrom(block, 'I');
  int pJ = findFrom(block, 'J');
  int pK = findFrom(block, 'K');
  ArcBlock arc{state.currentX, state.currentY, 0, 0, 0};
  if (pX != 0) {
    arc.newX = toSingle(divideChecked(ReadNumber(fieldToNextLetter(block, pX)), state.xDivisor));
  }
  if (pY != 0) {
    arc.newY = toSingle(divideChecked(ReadNumber(fieldToNextLetter(block, pY)), state.yDivisor));
  }
  if (pK != 0) {
    arc.k = roundToInt16(ReadNumber(fieldToNextLetter(block, pK)));
  } else {
    pK = pD;
  }
  if (pJ != 0) {
    arc.j = divideChecked(ReadNumber(cut(block, pJ + 1, pK - pJ)), state.yDivisor);
  } else {
    pJ = pK;
  }
  if (pI != 0) {
    arc.i = divideChecked(ReadNumber(cut(block, pI + 1, pJ - pI)), state.xDivisor);
  }
  return arc;
}

// "(     10.00000       5.00000", the closing bracket left to the caller.
Out& point(Out& out, Num u, Num v) {
  return out.text("(").coordinate(u).text(" ").coordinate(v);
}

// Every value below is in script units: single values are scaled in single
// precision, the offsets and the points built from them in double precision,
// each point computed in file units first and then scaled.
void writeArc(ConverterState& state, Turn turn) {
  takeArcBlock(state);
  const ArcBlock arc = decodeArcBlock(state);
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

  const bool multiQuadrant = state.multiQuadrant == 1;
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

}  // namespace

// "G02*" followed by "X12000Y7000I2000J0D01*".
void writeClockwiseArc(ConverterState& state) {
  writeArc(state, Turn::Clockwise);
}

// "G03*" followed by its arc block; the same values as G02 in other lines.
void writeCounterClockwiseArc(ConverterState& state) {
  writeArc(state, Turn::CounterClockwise);
}

}  // namespace plotvex
