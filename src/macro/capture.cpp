// Capturing an %AM definition, field by field from the Gerber file, into its macro file.
#include "macro/capture.h"

#include <array>
#include <cmath>

#include "core/converter_state.h"
#include "core/failures.h"
#include "core/gerber_text.h"
#include "core/number_reading.h"
#include "core/number_text.h"
#include "core/screen.h"
#include "macro/macro_file.h"

namespace plotvex {

namespace {

// The polygon primitive gives the diameter of the circumscribed circle; the
// vertices are pushed out by this factor whatever the vertex count.
constexpr double kPolygonRadiusFactor = 1.0823415334;
// Pi as the program has always taken it, one single-precision step above the true value.
constexpr double kPi = 3.1415929794311523;
// The polygon's first vertex lies this many degrees past its rotation.
constexpr double angleOffset = 22.5;

// The fields of one primitive after its number, read and converted in order.
template <std::size_t N>
struct PrimitiveFields {
  std::array<double, N> value;
  bool closesDefinition = false;  // "22.5*%": the last field carries the closing "%"
};

template <std::size_t N>
PrimitiveFields<N> readPrimitiveFields(ConverterState& state) {
  PrimitiveFields<N> fields;
  for (std::size_t i = 0; i < N; ++i) {
    const std::string field = readMacroField(state);
    // "$1" reads as 0 and "1.08239X$1" as 1.08239: parameters are not evaluated.
    fields.value[i] = ReadNumber(field);
    if (i + 1 == N) fields.closesDefinition = !field.empty() && field.back() == '%';
  }
  return fields;
}

void writeValue(ConverterState& state, float value) {
  channelOut(state, kMacroCaptureChannel).coordinate(Single(value)).end();
}

void writeExposure(ConverterState& state, float exposure) {
  channelOut(state, kMacroCaptureChannel).plain(Single(exposure)).end();
}

void writeKeyword(ConverterState& state, std::string_view keyword) {
  channelOut(state, kMacroCaptureChannel).text(keyword).end();
}

// "1,1,0.05,0,0*": exposure, diameter, centre x, centre y.
bool captureCircle(ConverterState& state) {
  const auto f = readPrimitiveFields<4>(state);
  writeKeyword(state, macro_file::kCircle);
  writeExposure(state, toSingle(f.value[0]));
  writeValue(state, toSingle(f.value[1]) / 2.0f);
  writeValue(state, toSingle(f.value[2]));
  writeValue(state, toSingle(f.value[3]));
  return f.closesDefinition;
}

// "20,1,0.01,-0.05,0,0.05,0,0*": exposure, width, start, end, rotation.
bool captureVectorLine(ConverterState& state, std::string_view keyword) {
  const auto f = readPrimitiveFields<7>(state);
  writeKeyword(state, keyword);
  writeExposure(state, toSingle(f.value[0]));
  for (std::size_t i = 1; i < 7; ++i) writeValue(state, toSingle(f.value[i]));
  return f.closesDefinition;
}

// "21,1,0.08,0.04,0,0,0*": exposure, width, height, centre x, centre y,
// rotation; the box keeps the whole width and height on each side.
bool captureCenterLine(ConverterState& state) {
  const auto f = readPrimitiveFields<6>(state);
  const float width = toSingle(f.value[1]);
  const float height = toSingle(f.value[2]);
  const float centreX = toSingle(f.value[3]);
  const float centreY = toSingle(f.value[4]);
  writeKeyword(state, macro_file::kLineCenter21);
  writeExposure(state, toSingle(f.value[0]));
  writeValue(state, centreX - width);
  writeValue(state, centreY - height);
  writeValue(state, centreX + width);
  writeValue(state, centreY + height);
  writeValue(state, toSingle(f.value[5]));
  return f.closesDefinition;
}

// "5,1,8,0,0,1.08239X$1,22.5*": exposure, vertex count, centre x, centre y,
// diameter, rotation; the centre and exposure are not kept.
bool capturePolygon(ConverterState& state) {
  const auto f = readPrimitiveFields<6>(state);
  // The exposure is held as an integer like the count, so "5,40000,..." overflows.
  static_cast<void>(roundToInt16(f.value[0]));
  const std::int16_t vertexCount = roundToInt16(f.value[1]);
  writePolygonVertices(state, vertexCount, f.value[4] / 2.0, f.value[5]);
  return f.closesDefinition;
}

// "4,1,3,...": outline, moire, thermal and lower-left line are not drawn.
[[noreturn]] void refusePrimitive(ConverterState& state, std::string_view prompt) {
  waitForEnter(state, prompt);
  showLine(state, "Program end");
  closeChannel(state, kGerberChannel);
  closeChannel(state, kMacroCaptureChannel);
  endProgram(kExactModeReads);
}

// "0 text*" or " 1": a field that names no primitive.
[[noreturn]] void unknownPrimitive(ConverterState& state, const std::string& field) {
  showLine(state, ">");
  setColour(state, Colour::Yellow);
  show(state, field);
  setColour(state, Colour::White);
  showLine(state, shownBlock(state.block));
  showLine(state, "<");
  waitForEnter(state, "error: unknown Primitive number, send me a message");
  show(state, "Program end");
  closeChannel(state, kGerberChannel);
  closeChannel(state, state.scriptChannel);
  closeChannel(state, kMacroCaptureChannel);
  endProgram(kExactModeReads);
}

// The macro file stays in the current folder: "%AMD1/2*" would write elsewhere.
void openMacroFile(ConverterState& state, const std::string& path) {
  if (path.find_first_of("/\\") != std::string::npos) {
    state.currentFilePath = path;
    raise(Failure::BadFileName);
  }
  // The error handler names the macro file if it cannot be created; the
  // "# File " line of a G04 comment keeps naming the file it named before.
  std::string previousPath = std::move(state.currentFilePath);
  state.currentFilePath = path;
  openForWriting(state, kMacroCaptureChannel, path);
  state.currentFilePath = std::move(previousPath);
  state.macroFilesWritten = true;
}

}  // namespace

std::string readMacroField(ConverterState& state) {
  std::string field;
  while (!channelAtEnd(state, kGerberChannel)) {
    const int c = readChannelByte(state, kGerberChannel);
    const LineRole role = lineRoleOf(state, c);
    if (role == LineRole::PairedLineFeed) continue;
    if (role == LineRole::LineEnd || c == ',') return field;
    field += static_cast<char>(c);
    if (field.size() > kLongestText) raise(Failure::OutOfStringSpace);
  }
  // "22.5*%" as the last bytes of the file is still the field it reads as.
  return field;
}

std::pair<float, float> polarPoint(double angleDegrees, double radius) {
  const double radians = angleDegrees * kPi / 180.0;
  return {static_cast<float>(radius * std::cos(radians)),
          static_cast<float>(radius * std::sin(radians))};
}

void writePolygonVertices(ConverterState& state, int vertexCount, double radius, double rotation) {
  // "5,1,0,..." has no step between vertices: the division fails as "Division by zero".
  const double step = divideChecked(360.0, vertexCount);
  writeKeyword(state, macro_file::kOctagon);
  channelOut(state, kMacroCaptureChannel).plain(Int(vertexCount)).end();
  const double outerRadius = radius * kPolygonRadiusFactor;
  auto writeVertex = [&](double angle) {
    const auto [x, y] = polarPoint(angle, outerRadius);
    writeValue(state, x);
    writeValue(state, y);
  };
  for (int i = 1; i <= vertexCount; ++i) writeVertex(i * step + rotation + angleOffset);
  // The closing vertex repeats the first, so the wire polygon is closed.
  writeVertex(rotation + step + angleOffset);
}

void captureMacro(ConverterState& state, const std::string& macroName,
                  const std::string& headerKeyword) {
  const std::string path = macro_file::fileNameOf(macroName);
  show(state, "Makro ");
  setColour(state, Colour::Yellow, Colour::Green);
  show(state, path);
  setColour(state, Colour::White, Colour::Black);
  showLine(state, " ");

  openMacroFile(state, path);
  writeKeyword(state, headerKeyword);

  for (;;) {
    const std::string field = readMacroField(state);
    bool complete = false;
    if (field == "0") {
      waitForEnter(state, "Macro primitive  0  not defined!");
    } else if (field == "1") {
      complete = captureCircle(state);
    } else if (field == "2") {
      complete = captureVectorLine(state, macro_file::kLineVector2);
    } else if (field == "20") {
      complete = captureVectorLine(state, macro_file::kLineVector20);
    } else if (field == "21") {
      complete = captureCenterLine(state);
    } else if (field == "5") {
      complete = capturePolygon(state);
    } else if (field == "4") {
      refusePrimitive(state, "error 4, send me a message");
    } else if (field == "6") {
      refusePrimitive(state, "error 6 send me a message");
    } else if (field == "7") {
      refusePrimitive(state, "error 7, send me a message");
    } else if (field == "22") {
      refusePrimitive(state, "error 22 send me a message");
    } else if (field == "*%" || field == "%") {
      complete = true;
    } else {
      unknownPrimitive(state, field);
    }
    if (complete) break;
  }

  writeKeyword(state, macro_file::kEnd);
  closeChannel(state, kMacroCaptureChannel);
}

}  // namespace plotvex
