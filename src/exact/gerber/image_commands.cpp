// The deprecated image commands %AS %MI %SF %OF %IO %IR %IP %IJ and the layer rotation %RO.
#include "exact/gerber/image_commands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "exact/gerber/block_text.h"
#include "exact/gerber/coordinate_format.h"

namespace plotvex::exact {

namespace {

// Reads the text of the image commands into ImageSettings and folds those settings into the
// transforms that place data on the image. The readers check their text before they store, so a
// refused command leaves the settings as they were. A returned message does not always mean
// refusal, because unequal scale factors are stored and warned about as well. Placement is
// computed from the settings passed in, so it has to be computed again after they change.
constexpr double quarterTurn = 90.0;

}  // namespace

// Empty text is accepted and gives zeros with both flags false, so each caller decides what a
// missing letter means. When a letter comes twice, the last value wins.
std::optional<AbPair> readAbPair(std::string_view text) {
  const std::string t = upperWithoutBlanks(text);
  AbPair pair;
  std::size_t at = 0;
  while (at < t.size()) {
    const char letter = t[at];
    if (letter != 'A' && letter != 'B') return std::nullopt;
    const std::size_t end = t.find_first_of("AB", at + 1);
    // After the last letter `end` is npos and the count is huge; substr cuts it at the end of the
    // text. "A1.5B-2" gives "1.5", then "-2".
    const auto value = parseDecimal(std::string_view(t).substr(at + 1, end - at - 1));
    if (!value) return std::nullopt;
    (letter == 'A' ? pair.a : pair.b) = *value;
    (letter == 'A' ? pair.hasA : pair.hasB) = true;
    at = end == std::string::npos ? t.size() : end;
  }
  return pair;
}

ImagePlacement imagePlacement(const ImageSettings& settings) {
  Transform swap;
  if (settings.swapAxes) {
    // (x, y) -> (y, x): a mirror of x, then a quarter turn clockwise.
    swap.mirrorX = true;
    // For example (3, 5) becomes (-3, 5) by the mirror and (5, 3) by the turn.
    swap.rotationDegrees = -quarterTurn;
  }
  Transform mirror;
  mirror.mirrorX = settings.mirrorA;
  mirror.mirrorY = settings.mirrorB;
  // This offset comes before the scale and the one of %IO after it: under a factor of 2, 1 mm of
  // %OF moves the image 2 mm, 1 mm of %IO only 1 mm.
  mirror.offset = settings.offset;
  Transform turn;
  turn.rotationDegrees = settings.rotation + settings.layerRotation;
  turn.offset = settings.imageOffset;
  ImagePlacement placement;
  placement.beforeStretch = combined(swap, mirror);
  // Copied before turn.scale is set below; otherwise the stretched path would scale a second time
  // after its own stretch.
  placement.afterStretch = turn;
  placement.stretch = {settings.scaleA, settings.scaleB};
  placement.stretches = settings.scaleA != settings.scaleB;
  // One factor scales before the rotation as well as after it.
  turn.scale = settings.scaleA;
  placement.whole = combined(placement.beforeStretch, turn);
  return placement;
}

std::string readAxisSelect(std::string_view text, ImageSettings& settings) {
  const std::string t = upperWithoutBlanks(text);
  if (t == "AXBY") {
    settings.swapAxes = false;
  } else if (t == "AYBX") {
    settings.swapAxes = true;
  } else {
    return "axis select other than AXBY or AYBX skipped";
  }
  return {};
}

std::string readMirrorImage(std::string_view text, ImageSettings& settings) {
  const auto pair = readAbPair(text);
  if (!pair || (pair->a != 0 && pair->a != 1) || (pair->b != 0 && pair->b != 1)) {
    return "mirror other than A0 or A1 and B0 or B1 skipped";
  }
  // A letter left out counts as 0, so "A1" alone also switches the mirror of B off.
  settings.mirrorA = pair->a == 1;
  settings.mirrorB = pair->b == 1;
  return {};
}

std::string readScaleFactor(std::string_view text, ImageSettings& settings) {
  const auto pair = readAbPair(text);
  if (!pair) return "scale factor without A and B numbers skipped";
  // The pair's default of 0 would be refused as a factor, so a missing letter means 1: "A2" gives
  // 2 and 1, which differ and bring the warning below.
  const double a = pair->hasA ? pair->a : 1;
  const double b = pair->hasB ? pair->b : 1;
  if (a <= 0 || b <= 0) return "scale factor not above 0 skipped";
  settings.scaleA = a;
  settings.scaleB = b;
  // "%SFA2B1*%" stretches circles into ellipses, which no curve of the
  // script draws, and a round pen has one width in every direction.
  if (a != b)
    return "scale factors that differ: round pens sized by sqrt(A*B), ellipses "
           "drawn in straight steps";
  return {};
}

std::string readOffset(std::string_view text, double millimetresPerUnit, ImageSettings& settings) {
  const auto pair = readAbPair(text);
  if (!pair) return "offset without A and B numbers skipped";
  // Converted with the unit in force at this command, so a later %MO does not rescale it: 1 inch
  // is stored as 25.4.
  settings.offset.x += pair->a * millimetresPerUnit;
  settings.offset.y += pair->b * millimetresPerUnit;
  return {};
}

std::string readImageOffset(std::string_view text, double millimetresPerUnit,
                            ImageSettings& settings) {
  const auto pair = readAbPair(text);
  if (!pair) return "image offset without A and B numbers skipped";
  settings.imageOffset.x += pair->a * millimetresPerUnit;
  settings.imageOffset.y += pair->b * millimetresPerUnit;
  return {};
}

std::string readImageRotation(std::string_view text, ImageSettings& settings) {
  const auto degrees = parseDecimal(upperWithoutBlanks(text));
  if (!degrees || (*degrees != 0 && *degrees != 90 && *degrees != 180 && *degrees != 270)) {
    return "image rotation other than 0, 90, 180 or 270 skipped";
  }
  // The cast loses nothing, since only four whole numbers get this far; -90 and 360 are refused.
  settings.rotation = static_cast<int>(*degrees);
  return {};
}

std::string readLayerRotation(std::string_view text, ImageSettings& settings) {
  const auto degrees = parseDecimal(upperWithoutBlanks(text));
  if (!degrees) return "layer rotation without a number skipped";
  // Any angle is taken and whole turns are dropped; fmod keeps the sign, so 405 becomes 45 and
  // -450 becomes -90.
  settings.layerRotation = std::fmod(*degrees, 360.0);
  return {};
}

std::string readImageJustify(std::string_view text, double millimetresPerUnit,
                             Justification& justification) {
  const std::string t = upperWithoutBlanks(text);
  // Starts from the defaults, whatever the caller passed in. A failure further on can leave one
  // axis already filled, so the result counts only when the returned text is empty.
  justification = Justification{};
  for (std::size_t at = 0; at < t.size();) {
    const char letter = t[at];
    if (letter != 'A' && letter != 'B') return "image justification that is not A and B skipped";
    // With npos brought down to the size, `end` serves both the length and the next step: "ACB.5"
    // gives "C" for A, then ".5" for B.
    const std::size_t end = std::min(t.find_first_of("AB", at + 1), t.size());
    const std::string_view value = std::string_view(t).substr(at + 1, end - at - 1);
    Justification::Edge& edge = letter == 'A' ? justification.x : justification.y;
    double& offset = letter == 'A' ? justification.offset.x : justification.offset.y;
    if (value == "C") {
      edge = Justification::Edge::centre;
    } else if (value != "L") {
      // "L" needs no branch of its own, as the reset above already stands for that edge. A number
      // moves only the offset and leaves the edge alone.
      const auto number = parseDecimal(value);
      if (!number) return "image justification that is not C, L or a number skipped";
      offset = *number * millimetresPerUnit;
    }
    at = end;
  }
  return {};
}

std::string readImagePolarity(std::string_view text, ImageSettings& settings) {
  const std::string t = upperWithoutBlanks(text);
  if (t == "POS") {
    settings.negative = false;
  } else if (t == "NEG") {
    // Only a flag: imagePlacement() does not look at it, and GerberReader::negativeImage() passes
    // it on.
    settings.negative = true;
  } else {
    return "image polarity other than POS or NEG skipped";
  }
  return {};
}

}  // namespace plotvex::exact
