// The deprecated image commands %AS %MI %SF %OF %IO %IR %IP %IJ and the layer rotation %RO.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exact/shapes/objects.h"
#include "exact/shapes/stretch.h"
#include "exact/shapes/transform.h"

namespace plotvex::exact {

// What the image commands have set; every object passes through it last.
struct ImageSettings {
  bool swapAxes = false;  // "%ASAYBX*%": the data's X runs along the image's Y
  bool mirrorA = false;   // "%MIA1B0*%": A (image x) changes sign
  bool mirrorB = false;
  double scaleA = 1;  // "%SFA2B1*%": A (image x) doubles
  double scaleB = 1;
  Point offset;              // "%OFA1B-2*%", in millimetres
  Point imageOffset;         // "%IOA1B-2*%", in millimetres
  int rotation = 0;          // "%IR90*%", counter-clockwise
  double layerRotation = 0;  // "%RO45*%", counter-clockwise
  bool negative = false;     // "%IPNEG*%"
};

// What places data coordinates on the image: the axis swap, the mirror, the
// offset of %OF, the scale, the image and layer rotations and then the
// offset of %IO, the order in which common viewers apply them. One scale
// for both axes makes it one transform; two make it the transform before
// the scale, the scale of each axis and the transform after it.
struct ImagePlacement {
  Transform whole;  // all of it, while the scale is one factor
  bool stretches = false;
  Transform beforeStretch;  // the axis swap, the mirror and %OF
  Stretch stretch;          // A along the image's x, B along its y
  Transform afterStretch;   // the rotations and %IO
};
ImagePlacement imagePlacement(const ImageSettings& settings);

// Each reads the text after its two letters into the settings and returns
// an empty string, or a warning: what it skipped, or what it could only
// approximate.
std::string readAxisSelect(std::string_view text, ImageSettings& settings);
std::string readMirrorImage(std::string_view text, ImageSettings& settings);
std::string readScaleFactor(std::string_view text, ImageSettings& settings);
// %OF and %IO move the image; millimetresPerUnit converts their values.
std::string readOffset(std::string_view text, double millimetresPerUnit, ImageSettings& settings);
std::string readImageOffset(std::string_view text, double millimetresPerUnit,
                            ImageSettings& settings);
std::string readImageRotation(std::string_view text, ImageSettings& settings);
std::string readLayerRotation(std::string_view text, ImageSettings& settings);
std::string readImagePolarity(std::string_view text, ImageSettings& settings);
// "AC", "AL", "A.5" and the same for B, each left out the lower-left edge at 0.
std::string readImageJustify(std::string_view text, double millimetresPerUnit,
                             Justification& justification);

// "A1.5B-2": the numbers after A and B, each 0 when left out; empty when
// anything else stands there.
struct AbPair {
  double a = 0;
  double b = 0;
  bool hasA = false;
  bool hasB = false;
};
std::optional<AbPair> readAbPair(std::string_view text);

}  // namespace plotvex::exact
