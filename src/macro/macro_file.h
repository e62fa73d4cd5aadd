// The macro file format: a macro definition as the capture writes it and a flash reads it back.
//
// One item a line, every line ended by CR LF. "%AMD12*%" with the primitive
// "1,1,0.05,0,0*%" is captured into "D12.$M$" as these seven lines:
//
//   ""               the header line: empty, ANNULUS or THERMAL
//   "CIRCLE"         a record keyword, then its values one a line:
//   " 1 "            the exposure as plain number text,
//   "      0.02500"  the radius, centre x and centre y as "#######.#####"
//   "      0.00000"  fields, in the units of the Gerber file
//   "      0.00000"
//   "*"              the end of the definition
#pragma once

#include <string>
#include <string_view>

namespace plotvex::macro_file {

inline constexpr std::string_view kSuffix = ".$M$";

// Header keywords: the flash labels the macro "Annul" or "Therm".
inline constexpr std::string_view kAnnulus = "ANNULUS";
inline constexpr std::string_view kThermal = "THERMAL";

// Record keywords, each followed by the values its primitive gives.
inline constexpr std::string_view kCircle = "CIRCLE";               // primitive 1
inline constexpr std::string_view kLineVector2 = "LINE_VECTOR2";    // primitive 2
inline constexpr std::string_view kLineVector20 = "LINE_VECTOR20";  // primitive 20
inline constexpr std::string_view kLineCenter21 = "LINE_CENTER21";  // primitive 21
inline constexpr std::string_view kOctagon = "OCTAGON";             // primitive 5, any vertex count
// Records the reader knows but the capture never writes.
inline constexpr std::string_view kRectangle = "RECT";
inline constexpr std::string_view kWire = "WIRE";

inline constexpr std::string_view kEnd = "*";

// "OC8" -> "OC8.$M$": the file of a macro captured from "%AMOC8*".
std::string fileNameOf(std::string_view macroName);

// "D12.$M$": the file a flash of the macro aperture D12 reads, written into
// name in place (a macro aperture flashes at every coordinate block).
void assignFileNameOf(std::string& name, int dCode);

}  // namespace plotvex::macro_file
