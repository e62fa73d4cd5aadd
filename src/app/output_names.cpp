// The names of the script, the notes and the aperture table beside the Gerber file.
#include "app/output_names.h"

#include <string>

#include "core/converter_state.h"
#include "core/number_text.h"

namespace plotvex {

namespace {

// A DOS name has at most 8 characters before its first "." and 3 after it.
constexpr std::size_t kDosStemLength = 8;
constexpr std::size_t kDosExtensionLength = 3;
// The script of a DOS name keeps 5 characters of a longer stem and adds the extension.
constexpr std::size_t kScriptStemLength = 5;

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Bytes of the character that starts at text[at]: a well-formed UTF-8
// sequence is one character, and so is any other byte on its own, so a name
// in a single-byte code page is counted byte by byte.
std::size_t characterLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xC2 && lead <= 0xDF ? 2
                                                      : 1;
  if (at + length > text.size()) return 1;
  for (std::size_t k = 1; k < length; ++k) {
    if (!isContinuation(static_cast<unsigned char>(text[at + k]))) return 1;
  }
  return length;
}

}  // namespace

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += characterLength(text, at)) ++count;
  return count;
}

std::string_view firstCharacters(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (; at < text.size() && count > 0; --count) at += characterLength(text, at);
  return text.substr(0, at);
}

// Folders end at the last "/" or "\"; the stem runs to the first "." of the
// name after it. A DOS name is named as ever ("TOPLAYER.GBR" -> "TOPLAGBR.SCR"
// and "TOPLAYER.WHL"); any other name keeps its whole stem and extension in
// both, so that "clockblock-F_Cu.gbr" and "clockblock-B_Cu.gbr", or
// "hellboard.front.gbr" and "hellboard.fab.gbr", do not write one file.
void buildOutputPaths(ConverterState& state) {
  const std::string& path = state.gerberFileName;
  state.currentFilePath = path;
  std::size_t sep = path.find_last_of("/\\");
  std::size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
  state.gerberFolder = path.substr(0, nameStart);
  std::size_t dot = path.find('.', nameStart);
  if (dot == std::string::npos) {
    state.gerberStem = path.substr(nameStart);
    state.gerberExtension.clear();
  } else {
    state.gerberStem = path.substr(nameStart, dot - nameStart);
    state.gerberExtension = path.substr(dot + 1);
  }
  const std::size_t stemLength = characterCount(state.gerberStem);
  const bool dosName =
      stemLength <= kDosStemLength && characterCount(state.gerberExtension) <= kDosExtensionLength;
  std::string scriptStem, tableStem;
  if (!dosName) {
    scriptStem = state.gerberStem + state.gerberExtension;
    tableStem = scriptStem;
  } else {
    scriptStem = stemLength <= kScriptStemLength
                     ? state.gerberStem
                     : std::string(firstCharacters(state.gerberStem, kScriptStemLength)) +
                           state.gerberExtension;
    tableStem = state.gerberStem;
  }
  state.scriptPath = state.gerberFolder + scriptStem + ".SCR";
  state.docScriptPath = state.gerberFolder + "PLVNOTES.SCR";
  state.apertureTablePath = state.gerberFolder + tableStem + ".WHL";
}

// The layer name goes into a script command: nothing in it may end that
// command or start another, so blanks, ";", "'", control characters and
// bytes above 127 become "_".
std::string layerName(std::string_view extension, std::int16_t layer) {
  std::string name(extension);
  name += NumberString(Int(layer)).substr(1);
  for (char& c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= ' ' || u >= 127 || c == ';' || c == '\'') c = '_';
  }
  return name;
}

}  // namespace plotvex
