// The pad a flash leaves: a filled circle, a filled rectangle, an obround outline, or a macro.
//
// The words keep the letter case and spelling they have always had ("REcT",
// "# BLlitzblende Circle"): the editor reads any case, and every script stays
// byte for byte the script it was.
#include "script/flash_shapes.h"

#include "core/channels.h"
#include "core/converter_state.h"
#include "core/number_reading.h"
#include "core/number_text.h"
#include "macro/macro_file.h"
#include "macro/render.h"

namespace plotvex {

namespace {

// The corners of an obround outline are set in from its ends by these parts of its sizes.
constexpr float kCornerSpan = 0.7f;  // of the long size, then halved
constexpr float kEndSpan = 0.2f;     // of the short size, not halved

struct Offset {
  float dx, dy;
};

// "(" u " " v in script units, both in "#######.#####"; the caller writes what closes it.
Out& point(Out& out, const ConverterState& state, float u, float v) {
  return out.text("(")
      .coordinate(Single(u * state.outputScale))
      .text(" ")
      .coordinate(Single(v * state.outputScale));
}

// "%ADD10C,1*%" flashed at (2, 3): a filled circle through its centre and a point on its edge.
void flashCircle(ConverterState& state, float x, float y, float a) {
  scriptOut(state).text("# BLlitzblende Circle").end().text(";").end();
  Out out = scriptOut(state);
  out.text("CIRCLE 0   ");
  point(out, state, x, y).text(") ");
  point(out, state, x + a / 2, y).text(")").end();
}

void flashRectangle(ConverterState& state, float x, float y, float a, float b) {
  scriptOut(state).text(";").end();
  Out out = scriptOut(state);
  out.text("  REcT ");
  point(out, state, x - a / 2, y - b / 2).text(") ");
  point(out, state, x + a / 2, y + b / 2).text(");").end();
}

// An obround is outlined by one zero-width WIRE through eight corners, the ninth
// vertex closing on the first. The line breaks differ for the two orientations.
void flashObround(ConverterState& state, float x, float y, float a, float b) {
  scriptOut(state).text(";").end();
  const float halfA = a / 2;
  const float halfB = b / 2;
  Out out = scriptOut(state);
  if (b < a) {
    // "%ADD12O,2X1*%": lies along X; the ends are cut at 0.2 of its height.
    const float corner = kCornerSpan * a / 2;
    const float end = kEndSpan * b;
    const Offset v[9] = {{halfA, end},     {corner, halfB}, {-corner, halfB},
                         {-halfA, end},    {-halfA, -end},  {-corner, -halfB},
                         {corner, -halfB}, {halfA, -end},   {halfA, end}};
    out.text("WIRE 0 ");
    point(out, state, x + v[0].dx, y + v[0].dy).text(") ");
    point(out, state, x + v[1].dx, y + v[1].dy).text(") ").end();
    for (int i = 2; i < 8; ++i) point(out, state, x + v[i].dx, y + v[i].dy).text(") ").end();
    point(out, state, x + v[8].dx, y + v[8].dy).text(") ;").end();
  } else {
    // "%ADD13O,1X2*%" (and equal sizes): lies along Y; the ends are cut at 0.2 of its width.
    const float corner = kCornerSpan * b / 2;
    const float end = kEndSpan * a;
    const Offset v[9] = {{end, halfB},      {-end, halfB},   {-halfA, corner},
                         {-halfA, -corner}, {-end, -halfB},  {end, -halfB},
                         {halfA, -corner},  {halfA, corner}, {end, halfB}};
    out.text("WIRE 0 ");
    point(out, state, x + v[0].dx, y + v[0].dy).text(") ").end();
    for (int i = 1; i < 9; ++i) point(out, state, x + v[i].dx, y + v[i].dy).text(") ").end();
    out.text(";").end();
  }
}

}  // namespace

void flashAperture(ConverterState& state, float x, float y) {
  const std::int16_t d = state.currentAperture;
  const std::int16_t shape = roundToInt16(apertureCell(state.apertures, d, kShapeColumn));
  state.apertureSizeX = apertureCell(state.apertures, d, kSizeXColumn);
  state.apertureSizeY = apertureCell(state.apertures, d, kSizeYColumn);
  // An undefined D-code holds -1 as its shape: failure 9 before anything is written.
  const std::string_view name = shapeName(shape);
  // The comment lines go to the script file even when an undefined aperture
  // has sent the rest of the script text to the unopened channel.
  channelOut(state, kScriptFileChannel)
      .text("# Flash aperture shape =")
      .plain(Int(shape))
      .text(name)
      .end();
  const float a = state.apertureSizeX;
  const float b = state.apertureSizeY;
  switch (shape) {
    case shape::kCircle:
      flashCircle(state, x, y, a);
      break;
    case shape::kRectangle:
      flashRectangle(state, x, y, a, b);
      break;
    case shape::kObround:
      flashObround(state, x, y, a, b);
      break;
    case shape::kMacro:
      channelOut(state, kScriptFileChannel).text("# Macro flash").end();
      // A macro aperture is found by its D-code: D10 reads "D10.$M$".
      macro_file::assignFileNameOf(state.macroFileName, d);
      renderMacroFlash(state, state.macroFileName, x, y);
      break;
    default:
      // Shapes 0 and 4 leave only the comment line: no aperture of theirs gets this far.
      break;
  }
}

}  // namespace plotvex
