// Draw, move and flash: the open WIRE command of the script and the layer-20 notes.
//
// The command words keep the letter case they have always had ("cIrcl",
// "wIre", "CH Lay", "CHA LAY"): the editor reads any case, and every script
// stays byte for byte the script it was.
#include "script/plot.h"

#include <algorithm>
#include <string>

#include "core/channels.h"
#include "core/converter_state.h"
#include "core/failures.h"
#include "core/gerber_text.h"
#include "core/number_text.h"
#include "core/screen.h"
#include "core/script_units.h"
#include "script/flash_shapes.h"

namespace plotvex {

namespace {

constexpr std::string_view kCoordinate = "#######.#####";

// A coordinate in script units: "     12.70000" for 12.7 mm.
Out& coordinate(Out& out, const ConverterState& state, float value) {
  return out.coordinate(Single(value * state.outputScale));
}

// A vertex of the open WIRE command: " (     10.00000       5.00000)".
Out& vertex(Out& out, const ConverterState& state, float x, float y) {
  out.text(" (");
  coordinate(out, state, x).text(" ");
  return coordinate(out, state, y).text(")");
}

// The wire width in script units, written in a field of 13 or 10 characters.
Num scriptWidth(const ConverterState& state) {
  return Single(state.apertureWidth * state.outputScale);
}

// currentSize in script units with the picture "####", as the two draw notes show it.
Out& noteSize(Out& out, const ConverterState& state) {
  return out.picture("####", {Single(state.currentSize * state.outputScale)});
}

bool sameAsCurrentPoint(const ConverterState& state, float x, float y) {
  return x == state.currentX && y == state.currentY;
}

// A circle wider than 13 mm cannot be a wire: a zero-length draw with it
// ends the WIRE, notes it on layer 20, writes a zero-width circle line
// through the point one radius to the right and opens a new WIRE there.
void drawWideDot(ConverterState& state, float x, float y) {
  {
    Out out = scriptOut(state);
    vertex(out, state, x, y).text(";").end();
  }
  {
    Out notes = channelOut(state, kNotesChannel);
    notes.text("ch lay 20;").end().text("ch size 6;").end();
    notes.text("# Wire width =").picture(kCoordinate, {scriptWidth(state)});
    notes.text(" mm in Blende D");
    noteSize(notes, state).text("'");
    vertex(notes, state, x, y).end();
  }
  Out out = scriptOut(state);
  out.text("cIrcl 0 (");
  coordinate(out, state, state.apertureSizeX / 2 + x).text(" ");
  coordinate(out, state, y).text(");").end();
  out.text("ch lay ").plain(Int(state.wireLayer)).text(";").end();
  out.text("wire ").picture(kCoordinate, {scriptWidth(state)}).text(" (");
  coordinate(out, state, x).text(" ");
  coordinate(out, state, y).text(");").end();
}

void drawWithCircle(ConverterState& state, float x, float y) {
  {
    Out out = scriptOut(state);
    vertex(out, state, x, y).end();
  }
  if (!sameAsCurrentPoint(state, x, y)) return;
  if (state.apertureWidth <= kWidestWire) {
    // A dot: the same vertex twice.
    Out out = scriptOut(state);
    vertex(out, state, x, y).end();
  } else {
    drawWideDot(state, x, y);
  }
}

// A rectangle is drawn as a wire of its first size with the rectangle stamped
// at the end point; every such draw leaves a note on layer 20.
void drawWithRectangle(ConverterState& state, float x, float y) {
  if (state.apertureWidth > kWidestWire) {
    {
      Out out = scriptOut(state);
      vertex(out, state, x, y).text(";").end();
    }
    {
      Out notes = channelOut(state, kNotesChannel);
      notes.text("CH Lay 20;").end().text("CH size 5;").end();
      notes.text("# Wire width >13 mm = ").picture(kCoordinate, {Single(state.apertureWidth)});
      notes.text(" mm  in Blende D");
      noteSize(notes, state).text("'");
      vertex(notes, state, x, y).text(";").end();
    }
    scriptOut(state).text("CH LAY ").plain(Int(state.wireLayer)).text(";").end();
    flashAperture(state, x, y);
    Out out = scriptOut(state);
    out.text("wiRe ").picture("####.#####", {scriptWidth(state)});
    vertex(out, state, x, y).end();
  } else {
    {
      Out out = scriptOut(state);
      vertex(out, state, x, y).end();
    }
    {
      Out notes = channelOut(state, kNotesChannel);
      notes.text("CH lay 20;").end().text("CH Size 1;").end();
      notes.text("# Draw Square > 13mm ")
          .plain(Single(apertureCell(state.apertures, state.currentAperture, kSizeXColumn)))
          .plain(Single(apertureCell(state.apertures, state.currentAperture, kSizeYColumn)))
          .text("' ");
      vertex(notes, state, x, y).text(";").end();
    }
    scriptOut(state).text("CH LAYER ").plain(Int(state.wireLayer)).text(";").end();
    flashAperture(state, x, y);
    Out out = scriptOut(state);
    out.text("wIre ").picture("####.#####", {scriptWidth(state)});
    vertex(out, state, x, y).end();
  }
  if (sameAsCurrentPoint(state, x, y)) {
    // The vertex line stays open: the next text continues it.
    Out out = scriptOut(state);
    out.text("; # same again 2 ;").end();
    out.text(";wirE ").picture(kCoordinate, {scriptWidth(state)}).text(" ").end();
    vertex(out, state, x, y);
  }
}

[[noreturn]] void drawWithMacro(ConverterState& state) {
  showLine(state, PictureText("D###", {Int(state.currentAperture)}));
  showLine(state, PlainNumberText(
                      Single(apertureCell(state.apertures, state.currentAperture, kShapeColumn))));
  showLine(state, "Aperture in Line =" + PlainNumberText(Single(state.lineNumber)));
  showLine(state, shownBlock(state.block));
  showLine(state, "in Line with G01 ???");
  waitForEnter(state, "Macro used as wire?");
  stopProgram("the draw with a macro aperture");
}

// A draw before any aperture was selected (shape 0), or with an undefined
// D-code (shape -1). The channels are closed on the way out.
[[noreturn]] void drawWithoutShape(ConverterState& state, std::int16_t op) {
  showLine(state, "Error: no shape defined " + PlainNumberText(Int(op)));
  showLine(state, "Line " + PlainNumberText(Single(state.lineNumber)) + "= " +
                      shownBlock(state.block) + " of " + state.gerberFileName);
  showLine(state, "Aperture" + PlainNumberText(Int(op)));
  showLine(state, "Shape " + PlainNumberText(Int(state.currentShape)));
  showLine(state, "Program end!");
  waitForEnter(state, "? ");
  stopProgram("the draw without an aperture", kExactModeReads);
}

void draw(ConverterState& state, std::int16_t op, float x, float y) {
  switch (state.currentShape) {
    case shape::kCircle:
      drawWithCircle(state, x, y);
      break;
    case shape::kRectangle:
      drawWithRectangle(state, x, y);
      break;
    case shape::kObround:
      waitForEnter(state, "Ovale Fahrblende ist nicht zuleassig!");
      break;
    case shape::kMacro:
      drawWithMacro(state);
    default:
      drawWithoutShape(state, op);
  }
  state.currentX = x;
  state.currentY = y;
}

// A move ends the open WIRE and opens a new one at the target point.
void move(ConverterState& state, float x, float y) {
  if (state.apertureWidth > kWidestWire) {
    {
      Out notes = channelOut(state, kNotesChannel);
      notes.text("cha LAYER 20;").end().text("cha SIZE 4;").end();
      notes.text("# Wire > 13mm =").picture("###.#####", {Single(state.apertureWidth)});
      // The D-code is multiplied by the output scale like a size: an inch
      // file notes D11 as "D%11000", the field too narrow for it.
      notes.text(" mm in Blende D")
          .picture("####", {Single(state.currentAperture * state.outputScale)})
          .text("'");
      vertex(notes, state, x, y).text(";").end();
    }
    scriptOut(state).text("chan lay").plain(Int(state.wireLayer)).text(";").end();
    if (state.currentShape == shape::kRectangle) flashAperture(state, x, y);
    // A WIRE without a width: the editor keeps the width it had.
    Out out = scriptOut(state);
    out.text("wire (");
    coordinate(out, state, x).text(" ");
    coordinate(out, state, y).text(")").end();
  } else {
    scriptOut(state).text(";").end().text("CHA LAY").plain(Int(state.wireLayer)).text(";").end();
    if (state.currentShape == shape::kRectangle) flashAperture(state, x, y);
    // A move before any aperture (or with a macro aperture) finds -1 there:
    // the editor takes no negative width, so it starts a wire of width 0, as
    // the selection line does.
    const float size =
        std::max(0.0f, apertureCell(state.apertures, state.currentAperture, kSizeXColumn));
    Out out = scriptOut(state);
    out.text("  WIRE ").picture("####.#####", {Single(size * state.outputScale)}).text(" ").end();
    out.text("(");
    coordinate(out, state, x).text(" ");
    coordinate(out, state, y).text(")").end();
  }
  state.currentX = x;
  state.currentY = y;
}

// A flash ends the open WIRE, puts the pad on the pad layer and leaves
// "WirE " open on the wire layer for the next vertex.
void flash(ConverterState& state, float x, float y) {
  scriptOut(state).text(";").end().text("CHAN Lay").plain(Int(state.padLayer)).text(";").end();
  flashAperture(state, x, y);
  state.currentX = x;
  state.currentY = y;
  scriptOut(state).text("CHanGE Lay").plain(Int(state.wireLayer)).text(";").end().text("WirE ");
}

}  // namespace

void writeSelectionPoint(ConverterState& state) {
  Out out = scriptOut(state);
  vertex(out, state, state.currentX, state.currentY).end();
}

void plotOperation(ConverterState& state, std::int16_t op, float x, float y) {
  switch (op) {
    case kDrawOperation:
      draw(state, op, x, y);
      return;
    case kMoveOperation:
      move(state, x, y);
      return;
    case kFlashOperation:
      flash(state, x, y);
      return;
    default:
      break;
  }
  if (op >= kFirstApertureDCode) {
    waitForEnter(state, "... das ist ein Programmfehler");
    endProgram();
  }
  // "X100Y200D00*" and D-codes 4 to 9 are no plotting operation.
  showLine(state, shownBlock(state.block));
  showLine(state, "Aperture function unknown.");
  stopProgram("the plot operation");
}

}  // namespace plotvex
