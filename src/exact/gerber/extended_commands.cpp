// Extended commands: the table from %FS to %TD, and the handler of each two-letter code.
#include "exact/gerber/extended_commands.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "exact/gerber/block_text.h"
#include "exact/gerber/object_attributes.h"
#include "exact/gerber/operations.h"
#include "exact/gerber/placement.h"

namespace plotvex::exact {

namespace {

// A step and repeat of more copies along one axis than this is a broken number.
constexpr double mostCopies = 10000;

using Handler = void (*)(ReaderState&, std::string_view, std::uint64_t);

// The command as a warning names it: "%XY12*%".
std::string shown(std::string_view code, std::string_view body) {
  return "%" + shownBlock(std::string(code) + std::string(body)) + "*%";
}

void skipped(ReaderState& state, std::uint64_t line, std::string_view what, std::string_view code,
             std::string_view body) {
  warn(state, line, std::string(what) + " " + shown(code, body) + " skipped");
}

void formatSpecification(ReaderState& state, std::string_view body, std::uint64_t line) {
  const auto format = parseFormat(body);
  if (!format) return skipped(state, line, "bad format", "FS", body);
  state.format = *format;
  state.formatStated = true;
}

void unitMode(ReaderState& state, std::string_view body, std::uint64_t line) {
  const std::string unit = upperWithoutBlanks(body);
  if (unit != "IN" && unit != "MM") return skipped(state, line, "unknown unit", "MO", body);
  state.unit = unit == "IN" ? Unit::inch : Unit::millimetre;
  stateUnit(state, state.unit);
}

void apertureDefinition(ReaderState& state, std::string_view body, std::uint64_t line) {
  std::vector<std::string> problems;
  auto aperture = defineAperture(body, state.apertures, millimetresPerUnit(state), problems);
  for (const std::string& problem : problems) warn(state, line, problem);
  if (!aperture) return;
  // A D-code defined again takes its new shape from here on.
  if (aperture->info.dCode == state.dCode) flushStroke(state);
  if (state.sink.aperture) state.sink.aperture(aperture->info);
  state.undefinedWarned.erase(aperture->info.dCode);
  const int dCode = aperture->info.dCode;
  state.apertures.apertures[dCode] = std::move(*aperture);
}

void apertureBlock(ReaderState& state, std::string_view body, std::uint64_t line) {
  const std::string text = upperWithoutBlanks(body);
  flushStroke(state);
  if (text.empty()) {
    if (!closeApertureBlock(state)) {
      skipped(state, line, "end of a block aperture never begun", "AB", body);
    }
    return;
  }
  int dCode = 0;
  std::size_t at = 1;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && dCode < 1'000'000) {
    dCode = dCode * 10 + (text[at++] - '0');
  }
  if (text[0] != 'D' || at != text.size() || dCode < firstApertureCode) {
    return skipped(state, line, "bad block aperture", "AB", body);
  }
  openApertureBlock(state, line, dCode);
}

constexpr std::string_view kXYIJ = "XYIJ";

// "X3Y2I5.0J4.0" into the values of X, Y, I and J, in that order; false
// for another letter or a letter without a number. A letter left out keeps
// its value; `seen` tells which were given.
bool readXYIJ(std::string_view text, std::array<double, 4>& values,
              std::array<bool, 4>* seen = nullptr) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t which = kXYIJ.find(text[at]);
    const std::size_t end = text.find_first_of(kXYIJ, at + 1);
    const auto value = parseDecimal(text.substr(at + 1, end - at - 1));
    if (which == std::string_view::npos || !value) return false;
    values[which] = *value;
    if (seen) (*seen)[which] = true;
    at = end == std::string::npos ? text.size() : end;
  }
  return true;
}

// "X3Y2I5.0J4.0": the copies along X and Y and the distances between them.
void stepAndRepeat(ReaderState& state, std::string_view body, std::uint64_t line) {
  const std::string text = upperWithoutBlanks(body);
  std::array<double, 4> values{1, 1, 0, 0};  // X, Y, I, J
  if (!readXYIJ(text, values)) return skipped(state, line, "bad step and repeat", "SR", body);
  for (std::size_t k = 0; k < 2; ++k) {
    if (values[k] < 1 || values[k] > mostCopies || values[k] != std::floor(values[k])) {
      return skipped(state, line, "step and repeat with a bad number of copies", "SR", body);
    }
  }
  flushStroke(state);
  closeStepRepeat(state);
  // "%SRX1Y1I0J0*%" only ends the one before.
  if (values[0] == 1 && values[1] == 1) return;
  const double unit = millimetresPerUnit(state);
  openStepRepeat(state, line, static_cast<int>(values[0]), static_cast<int>(values[1]),
                 {values[2] * unit, values[3] * unit});
}

void loadPolarity(ReaderState& state, std::string_view body, std::uint64_t line) {
  const std::string text = upperWithoutBlanks(body);
  if (text != "D" && text != "C") return skipped(state, line, "unknown polarity", "LP", body);
  const Polarity polarity = text == "D" ? Polarity::dark : Polarity::clear;
  if (polarity != state.polarity) flushStroke(state);
  state.polarity = polarity;
}

void loadMirroring(ReaderState& state, std::string_view body, std::uint64_t line) {
  const std::string text = upperWithoutBlanks(body);
  if (text != "N" && text != "X" && text != "Y" && text != "XY") {
    return skipped(state, line, "unknown mirroring", "LM", body);
  }
  const bool mirrorX = text.find('X') != std::string::npos;
  const bool mirrorY = text.find('Y') != std::string::npos;
  if (mirrorX != state.apertureTransform.mirrorX || mirrorY != state.apertureTransform.mirrorY) {
    flushStroke(state);
  }
  state.apertureTransform.mirrorX = mirrorX;
  state.apertureTransform.mirrorY = mirrorY;
}

void loadRotation(ReaderState& state, std::string_view body, std::uint64_t line) {
  const auto degrees = parseDecimal(upperWithoutBlanks(body));
  if (!degrees) return skipped(state, line, "bad rotation", "LR", body);
  const double rotation = std::fmod(*degrees, 360.0);
  if (rotation != state.apertureTransform.rotationDegrees) flushStroke(state);
  state.apertureTransform.rotationDegrees = rotation;
}

void loadScaling(ReaderState& state, std::string_view body, std::uint64_t line) {
  const auto scale = parseDecimal(upperWithoutBlanks(body));
  if (!scale || *scale <= 0) return skipped(state, line, "bad scale", "LS", body);
  if (*scale != state.apertureTransform.scale) flushStroke(state);
  state.apertureTransform.scale = *scale;
}

// The image commands change how everything after them is placed.
template <std::string (*read)(std::string_view, ImageSettings&), char first, char second>
void imageCommand(ReaderState& state, std::string_view body, std::uint64_t line) {
  flushStroke(state);
  const std::string problem = read(body, state.image);
  if (!problem.empty()) warn(state, line, problem + ": " + shown(std::string{first, second}, body));
  updateImageTransform(state);
}

template <std::string (*read)(std::string_view, double, ImageSettings&), char first, char second>
void offset(ReaderState& state, std::string_view body, std::uint64_t line) {
  flushStroke(state);
  const std::string problem = read(body, millimetresPerUnit(state), state.image);
  if (!problem.empty()) warn(state, line, problem + ": " + shown(std::string{first, second}, body));
  updateImageTransform(state);
}

// %TF, %IN and %LN: comment text for the script's head, "TF.FileFunction,Copper,L1,Top".
template <char first, char second>
void commentCommand(ReaderState& state, std::string_view body, std::uint64_t) {
  // "%IN*%" names nothing.
  if (!state.sink.comment || trimmed(body).empty()) return;
  const std::string text = std::string{first, second} + std::string(trimmed(body));
  state.sink.comment(text);
}

// %TA, the input code %IC and the plot film %PF say nothing about the drawing.
void nothingToDraw(ReaderState&, std::string_view, std::uint64_t) {}

// %TO and %TD: the net of the objects that follow.
void objectAttribute(ReaderState& state, std::string_view body, std::uint64_t) {
  setObjectAttribute(state, body);
}

void attributeDeletion(ReaderState& state, std::string_view body, std::uint64_t) {
  deleteAttribute(state, body);
}

// Justifying needs the extent of the whole image before its first object:
// the sink measures it, or it is not applied.
void imageJustify(ReaderState& state, std::string_view body, std::uint64_t line) {
  Justification justification;
  const std::string problem = readImageJustify(body, millimetresPerUnit(state), justification);
  if (!problem.empty()) return warn(state, line, problem + ": " + shown("IJ", body));
  if (!state.sink.justify || !state.sink.justify(justification)) {
    warn(state, line, "image justification " + shown("IJ", body) + " not applied");
  }
}

// "%KOCX0Y0I10J5*%": a box in the file's units, its lower left corner at X
// and Y, I wide and J high, cleared (C) or darkened (D) where it stands in
// the file; what comes after draws over it. "%KO*%" ends a knockout and
// draws nothing; the form with a border round what follows (K) is skipped.
void knockout(ReaderState& state, std::string_view body, std::uint64_t line) {
  const std::string text = upperWithoutBlanks(body);
  if (text.empty()) return;
  if (text[0] != 'C' && text[0] != 'D') return skipped(state, line, "knockout", "KO", body);
  if (text.find('K') != std::string::npos) {
    return skipped(state, line, "knockout with a border", "KO", body);
  }
  std::array<double, 4> values{0, 0, 0, 0};
  std::array<bool, 4> seen{};
  if (!readXYIJ(std::string_view(text).substr(1), values, &seen) || !seen[2] || !seen[3] ||
      values[2] <= 0 || values[3] <= 0) {
    return skipped(state, line, "bad knockout", "KO", body);
  }
  flushStroke(state);
  const double unit = millimetresPerUnit(state);
  const auto [x, y, width, height] = values;
  Box box{{(x + width / 2) * unit, (y + height / 2) * unit}, width * unit, height * unit, 0};
  emitObject(state, Object{box, text[0] == 'C' ? Polarity::clear : Polarity::dark,
                           Target::wireLayer, line});
}

struct Command {
  std::string_view code;
  Handler handler;
};

constexpr std::array<Command, 27> commands{{
    {"FS", formatSpecification},
    {"MO", unitMode},
    {"AD", apertureDefinition},
    {"AB", apertureBlock},
    {"SR", stepAndRepeat},
    {"LP", loadPolarity},
    {"LM", loadMirroring},
    {"LR", loadRotation},
    {"LS", loadScaling},
    {"IP", imageCommand<readImagePolarity, 'I', 'P'>},
    {"IR", imageCommand<readImageRotation, 'I', 'R'>},
    {"AS", imageCommand<readAxisSelect, 'A', 'S'>},
    {"MI", imageCommand<readMirrorImage, 'M', 'I'>},
    {"SF", imageCommand<readScaleFactor, 'S', 'F'>},
    {"RO", imageCommand<readLayerRotation, 'R', 'O'>},
    {"OF", offset<readOffset, 'O', 'F'>},
    {"IO", offset<readImageOffset, 'I', 'O'>},
    {"TF", commentCommand<'T', 'F'>},
    {"IN", commentCommand<'I', 'N'>},
    {"LN", commentCommand<'L', 'N'>},
    {"TA", nothingToDraw},
    {"TO", objectAttribute},
    {"TD", attributeDeletion},
    {"IC", nothingToDraw},
    {"PF", nothingToDraw},
    {"IJ", imageJustify},
    {"KO", knockout},
}};

void runCommand(ReaderState& state, std::string_view command, std::uint64_t line) {
  command = trimmed(command);
  if (command.empty()) return;
  const std::string code{upper(command[0]), command.size() > 1 ? upper(command[1]) : '\0'};
  for (const Command& entry : commands) {
    if (entry.code == std::string_view(code)) return entry.handler(state, command.substr(2), line);
  }
  warn(state, line, "unknown command %" + shownBlock(command) + "*% skipped");
}

}  // namespace

void runExtendedCommand(ReaderState& state, std::string_view text, std::uint64_t line) {
  text = trimmed(text);
  if (text.size() >= 2 && upper(text[0]) == 'A' && upper(text[1]) == 'M') {
    // The statements of a macro are separated by "*" too: the whole text is one command.
    std::vector<std::string> problems;
    defineMacro(text.substr(2), state.apertures, problems);
    for (const std::string& problem : problems) warn(state, line, problem);
    return;
  }
  while (!text.empty()) {
    const std::size_t star = text.find('*');
    runCommand(state, text.substr(0, star), line);
    if (star == std::string_view::npos) break;
    text.remove_prefix(star + 1);
  }
}

}  // namespace plotvex::exact
