// Drawing a macro flash from its macro file, record by record.
//
// The command words keep the letter case they have always had ("Circ",
// "RECt", ";CHa WIDTH"): the editor reads any case, and every script stays
// byte for byte the script it was.
#include "macro/render.h"

#include "core/converter_state.h"
#include "core/failures.h"
#include "core/number_reading.h"
#include "core/number_text.h"
#include "core/screen.h"
#include "core/script_units.h"
#include "macro/macro_file.h"

namespace plotvex {

namespace {

// The macro file read item by item: an item ends at a comma or a line end,
// its leading blanks skipped; a number also ends at a blank.
class MacroFileReader {
 public:
  explicit MacroFileReader(ConverterState& state) : state_(state) {}

  // "CIRCLE", or "" for the empty header line of "%AMD12*".
  std::string text() {
    std::string item;
    int c = firstByte();
    for (;;) {
      if (c == ',' || endsLine(c)) break;
      item += static_cast<char>(c);
      if (channelAtEnd(state_, kMacroFlashChannel)) break;
      c = readChannelByte(state_, kMacroFlashChannel);
    }
    return item;
  }

  // "      0.02500"; " 1 " ends at its blank, and the rest of its line goes with it.
  double number() {
    std::string item;
    int c = firstByte();
    for (;;) {
      if (c == ',' || endsLine(c)) return ReadNumber(item);
      if (c == ' ') break;
      item += static_cast<char>(c);
      if (channelAtEnd(state_, kMacroFlashChannel)) return ReadNumber(item);
      c = readChannelByte(state_, kMacroFlashChannel);
    }
    while (peek() == ' ') next();
    const int after = peek();
    if (after == ',' || after == '\n') {
      next();
    } else if (after == '\r') {
      next();
      if (peek() == '\n') next();
    }
    return ReadNumber(item);
  }

  float single() { return toSingle(number()); }

 private:
  // Leading blanks are skipped; reading past the end is "Input past end".
  int firstByte() {
    int c = readChannelByte(state_, kMacroFlashChannel);
    while (c == ' ') c = readChannelByte(state_, kMacroFlashChannel);
    return c;
  }

  // A CR takes the LF of its pair with it.
  bool endsLine(int c) {
    if (c == '\r') {
      if (peek() == '\n') next();
      return true;
    }
    return c == '\n';
  }

  int peek() {
    if (channelAtEnd(state_, kMacroFlashChannel)) return -1;
    const Channel& ch = state_.channels[kMacroFlashChannel];
    return static_cast<unsigned char>(ch.buffer[ch.readPos]);
  }

  void next() { readChannelByte(state_, kMacroFlashChannel); }

  ConverterState& state_;
};

// One macro flash: the flash position, the label of "ANNULUS" and "THERMAL"
// macros, and the scale of the script. Every value is formed in file units,
// in the precision the record gives it (single, the circle radius double),
// and is multiplied by outputScale only as it is written, keeping that
// precision: a corner X - B3 + B1 / 2 is summed in single inch and then
// scaled, never summed from values scaled first.
struct Flash {
  ConverterState& state;
  MacroFileReader& file;
  float x, y;  // the flash position in file units
  std::string labelText;

  Num scaled(float value) const { return Single(value * state.outputScale); }
  Num scaled(double value) const { return Double(value * static_cast<double>(state.outputScale)); }
};

void writeWidthLine(Flash& f, std::string_view picture) {
  scriptOut(f.state).picture(picture, {f.scaled(f.state.apertureWidth)}).end();
}

void writeLabelLine(Flash& f) {
  scriptOut(f.state)
      .text("TEXT '")
      .text(f.labelText)
      .picture("' (#######.##### #######.#####);", {f.scaled(f.x), f.scaled(f.y)})
      .end();
}

// The exposure of a circle record: 1 a filled circle, 0 an outline, 2 a
// filled circle with a note; any other draws nothing.
constexpr float kExposureFilled = 1;
constexpr float kExposureOutline = 0;
constexpr float kExposureReversed = 2;

// "Circ 0 (cx cy) (cx+r cy)" names the centre and a point on the rim.
void drawCircle(Flash& f) {
  const float exposure = f.file.single();
  const double radius = f.file.number();
  const float centreX = f.x + f.file.single();
  const float centreY = f.y + f.file.single();
  const double rimX = centreX + radius;  // a single centre plus a double radius
  const Num cx = f.scaled(centreX), cy = f.scaled(centreY), px = f.scaled(rimX);
  constexpr std::string_view filled =
      "Circ 0 (#######.##### #######.#####) (#######.##### #######.#####);";
  Out out = scriptOut(f.state);
  if (exposure == kExposureFilled) {
    out.picture(filled, {cx, cy, px, cy}).end();
  } else if (exposure == kExposureOutline) {
    // The outline width 0.01 is a width in file units like every other one:
    // "Circ 0.01" in a millimetre script, "Circ 10" in a mil script.
    out.text("# Circle 1").end();
    out.text("Circ ");
    if (f.state.outputScale == kMillimetreScale) {
      out.text("0.01");
    } else {
      const std::string width = NumberString(f.scaled(0.01f));
      out.text(std::string_view(width).substr(1));
    }
    out.picture(" (#######.##### #######.#####) (#######.##### #######.#####);", {cx, cy, px, cy})
        .end();
  } else if (exposure == kExposureReversed) {
    out.text("# Circle reverse Exposure =").plain(Single(exposure)).end();
    out.picture(filled, {cx, cy, px, cy}).end();
  } else {
    return;
  }
  writeWidthLine(f, ";CHa WIDTH ####.#####;");
}

void drawRectangle(Flash& f) {
  const float x1 = f.x + f.file.single();
  const float y1 = f.y + f.file.single();
  const float x2 = f.x + f.file.single();
  const float y2 = f.y + f.file.single();
  scriptOut(f.state)
      .text("Rect ")
      .picture("(#######.##### #######.#####) ", {f.scaled(x1), f.scaled(y1)})
      .picture("(#######.##### #######.#####);", {f.scaled(x2), f.scaled(y2)})
      .end();
}

// "WIRE 0(x1 y1) " then one vertex a line; the last vertex repeats the first.
void drawPolygon(Flash& f) {
  const std::int16_t vertexCount = roundToInt16(f.file.number());
  scriptOut(f.state).text("# Macro Polygon (OCTAGON)").end().text("WIRE 0");
  for (int i = 1; i <= vertexCount + 1; ++i) {
    const float vx = f.x + f.file.single();
    const float vy = f.y + f.file.single();
    scriptOut(f.state)
        .picture("(#######.##### #######.#####) ", {f.scaled(vx), f.scaled(vy)})
        .end();
  }
  writeWidthLine(f, ";CHaN WIDTh #######.#####;");
}

void drawVectorLine(Flash& f, bool withLabel) {
  f.file.single();  // exposure
  const float width = f.file.single();
  const float x1 = f.file.single();
  const float y1 = f.file.single();
  const float x2 = f.file.single();
  const float y2 = f.file.single();
  f.file.single();  // rotation
  const float half = width / 2;
  const float ax = x1 < x2 ? half : -half;
  const float ay = y1 < y2 ? half : -half;
  const float bx = -ax;
  const float by = -ay;

  if (withLabel) {
    scriptOut(f.state).text("# Line vector 20").end();
    writeLabelLine(f);
  } else {
    scriptOut(f.state).text("# Line vector 2").end();
  }
  Out out = scriptOut(f.state);
  out.picture("wire #######.#####", {f.scaled(width)});
  // Lines on or across the diagonal y = x, "2,1,0.01,0,0,1,1,0*" or
  // "2,1,0.01,0,1,1,0,0*", are pulled in by half the width at both ends.
  if ((x1 == y1 && x2 == y2) || (x1 == y2 && y1 == x2)) {
    const float startX = f.x + x1 + ax;
    const float startY = f.y + y1 + ay;
    const float endX = f.x + x2 + bx;
    const float endY = f.y + y2 + by;
    out.picture(" (#######.##### #######.#####) ", {f.scaled(startX), f.scaled(startY)})
        .picture("(#######.##### #######.#####);", {f.scaled(endX), f.scaled(endY)})
        .end();
  } else {
    const float startX = f.x + x1;
    const float startY = f.y + y1;
    const float endX = f.x + x2;
    const float endY = f.y + y2;
    out.picture(" (#######.##### #######.#####) ", {f.scaled(startX), f.scaled(startY)})
        .end()
        .picture("(#######.##### #######.#####);", {f.scaled(endX), f.scaled(endY)})
        .end();
  }
}

// The box of "21,1,w,h,0,0,rot*" as captured: its low corner, the centre
// minus width and height, and its high corner, the centre plus them. Only
// the size of the low corner counts. A rotation above 90 degrees exchanges
// width and height.
void drawCenterLine(Flash& f) {
  f.file.single();  // exposure
  float lowX = f.file.single();
  float lowY = f.file.single();
  const float highX = f.file.single();
  const float highY = f.file.single();
  const float rotation = f.file.single();
  if (lowY < 0) lowY = -lowY;
  if (lowX < 0) lowX = -lowX;
  float x1, y1, x2, y2;
  if (rotation > 90) {
    x1 = f.x - highY + lowY / 2;
    y1 = f.y - highX + lowX / 2;
    x2 = f.x + highY - lowY / 2;
    y2 = f.y + highX - lowX / 2;
  } else {
    x1 = f.x - highX + lowX / 2;
    y1 = f.y - highY + lowY / 2;
    x2 = f.x + highX - lowX / 2;
    y2 = f.y + highY - lowY / 2;
  }
  scriptOut(f.state).text("# Line center 21").end();
  writeLabelLine(f);
  scriptOut(f.state)
      .picture("RECt (#######.##### #######.#####)", {f.scaled(x1), f.scaled(y1)})
      .picture(" (#######.##### #######.#####);", {f.scaled(x2), f.scaled(y2)})
      .end();
}

[[noreturn]] void refuseWireRecord(ConverterState& state) {
  showLine(state, "Wire in Macro not defined.");
  closeChannel(state, kGerberChannel);
  closeChannel(state, state.scriptChannel);
  closeChannel(state, kMacroFlashChannel);
  endProgram();
}

// A record keyword the capture never writes: the file is not a macro file.
[[noreturn]] void unknownRecord(ConverterState& state, const std::string& fileName,
                                const std::string& item) {
  setColour(state, Colour::Red, Colour::White);
  show(state, "Unknown Makro-Script definition in " + fileName);
  setColour(state, Colour::White, Colour::Black);
  showLine(state, " ");
  setColour(state, Colour::White, Colour::Red);
  show(state, item);
  setColour(state, Colour::White, Colour::Black);
  showLine(state);
  waitForEnter(state, "? ");
  stopProgram("the macro file reader");
}

}  // namespace

void renderMacroFlash(ConverterState& state, const std::string& fileName, float x, float y) {
  // The error handler names the macro file when "D12.$M$" was never written.
  state.currentFilePath = fileName;
  openForReadingKept(state, kMacroFlashChannel, fileName);
  MacroFileReader file(state);
  Flash flash{state, file, x, y, {}};
  for (;;) {
    const std::string item = file.text();
    if (item.empty()) {
      continue;
    } else if (item == macro_file::kEnd) {
      break;
    } else if (item == macro_file::kAnnulus) {
      flash.labelText = "Annul";
    } else if (item == macro_file::kThermal) {
      flash.labelText = "Therm";
    } else if (item == macro_file::kCircle) {
      drawCircle(flash);
    } else if (item == macro_file::kWire) {
      refuseWireRecord(state);
    } else if (item == macro_file::kRectangle) {
      drawRectangle(flash);
    } else if (item == macro_file::kOctagon) {
      drawPolygon(flash);
    } else if (item == macro_file::kLineVector2) {
      drawVectorLine(flash, false);
    } else if (item == macro_file::kLineVector20) {
      drawVectorLine(flash, true);
    } else if (item == macro_file::kLineCenter21) {
      drawCenterLine(flash);
    } else {
      unknownRecord(state, fileName, item);
    }
  }
  closeChannel(state, kMacroFlashChannel);
}

}  // namespace plotvex
