// Aperture definitions (%AD) into the aperture table, with the size check against the 13 mm limit.
#include "gerber/apertures.h"

#include <string_view>

#include "core/converter_state.h"
#include "core/failures.h"
#include "core/number_reading.h"
#include "core/number_text.h"
#include "core/screen.h"
#include "core/script_units.h"
#include "core/text_cut.h"

namespace plotvex {

namespace {

// The number written between two positions of the block, both included:
// "0.0100" of "%ADD10C,0.0100*%".
float sizeBetween(std::string_view block, int first, int last) {
  return toSingle(ReadNumber(cut(block, first, last - first + 1)));
}

}  // namespace

// "%ADD10C,0.0100*%" defines D10 as a circle of 0.01, "%ADD11R,0.060X0.030*%"
// a rectangle, "%ADD14D14*%" the macro aperture D14 captured from "%AMD14*".
void defineAperture(ConverterState& state) {
  const std::string_view block = state.block;
  const int starPos = findFrom(block, '*');
  int commaPos = findFrom(block, ',');
  // The first of the letters C, R, O, P, M found after "%AD" decides, also
  // when it stands in a macro name: "%ADD15OC8*%" counts as a circle.
  int shape = shape::kNotAShape;
  int letterPos = 0;
  for (int k = shape::kCircle; k <= shape::kMacro; ++k) {
    letterPos = findFrom(block, shapeLetter(k)[0], 4);
    if (letterPos != 0) {
      shape = k;
      break;
    }
  }
  // "%ADD14D14*%" has no comma: the second "D" takes its place and the
  // aperture is the macro named after its D-code.
  if (commaPos == 0) {
    commaPos = findFrom(block, 'D', 5);
    if (commaPos != 0) shape = shape::kMacro;
  }
  const double dNumber = letterPos != 0 ? ReadNumber(cut(block, 5, letterPos - 5))
                                        : ReadNumber(cut(block, commaPos + 1, starPos - commaPos));
  const std::int16_t d = roundToInt16(dNumber);
  apertureCell(state.apertures, d, kShapeColumn) = static_cast<float>(shape);
  if (shape == shape::kNotAShape) {
    showLine(state, "must be a macro!");
    waitForEnter(state, "whats is that, a shape?");
    stopProgram("the aperture definition reader", kExactModeReads);
  }
  if (d > state.highestDCode) state.highestDCode = d;
  switch (shape) {
    case shape::kCircle: {
      // A hole after "X", as in "%ADD16C,0.05X0.02*%", is not read: the
      // number stops at the "X".
      const float diameter = sizeBetween(block, commaPos + 1, starPos - 1);
      const float stored = checkApertureSize(state, diameter, d);
      apertureCell(state.apertures, d, kSizeXColumn) = stored;
      apertureCell(state.apertures, d, kSizeYColumn) = stored;
      break;
    }
    case shape::kRectangle:
    case shape::kObround: {
      // A search for the "X" from before the first character is not allowed.
      if (commaPos < 1) raise(Failure::IllegalFunctionCall);
      const int xPos = findFrom(block, 'X', commaPos);
      const float sizeX = sizeBetween(block, commaPos + 1, xPos - 1);
      const float sizeY = sizeBetween(block, xPos + 1, starPos - 1);
      apertureCell(state.apertures, d, kSizeXColumn) = checkApertureSize(state, sizeX, d);
      apertureCell(state.apertures, d, kSizeYColumn) = checkApertureSize(state, sizeY, d);
      break;
    }
    case shape::kPolygon:
      showLine(state, "Send me this Gerber file!");
      showLine(state);
      stopProgram("the aperture definition reader", kExactModeReads);
    default:
      // The macro itself was captured from its "%AM" block; only column 0 is set.
      break;
  }
}

// "Aperture D 348  =  26.2 mm,": the size is compared as written, whatever
// the unit of the file, and stored unchanged.
float checkApertureSize(ConverterState& state, float size, std::int16_t dCode) {
  if (size > kWidestWire) {
    showLine(state, "Aperture D" + PlainNumberText(Int(dCode)) + " = " +
                        PlainNumberText(Single(size)) + "mm,");
    showLine(state, "wire (aperture) larger 13mm in Eagle not possible,");
    showLine(state, "see note in file '" + state.docScriptPath + "' Layer 20");
    showLine(state);
  }
  return size;
}

}  // namespace plotvex
