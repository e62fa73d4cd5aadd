// The apertures of %AD and the macros of %AM, kept as shapes in millimetres for flashes and pens.
#include "exact/gerber/aperture_table.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "exact/apertures/aperture_area.h"
#include "exact/gerber/block_scanner.h"
#include "exact/gerber/block_text.h"
#include "exact/gerber/coordinate_format.h"
#include "exact/shapes/transform.h"

namespace plotvex::exact {

namespace {

// "0.5X0.2" -> {0.5, 0.2}; lower-case "x" separates too. "0.1X", a
// separator with nothing after it, ends the list and sets `dangling`.
std::optional<std::vector<double>> parameterList(std::string_view text, bool& dangling) {
  std::vector<double> values;
  while (true) {
    const std::size_t cut = text.find_first_of("Xx");
    const std::string_view field = trimmed(text.substr(0, cut));
    if (field.empty() && cut == std::string_view::npos && !values.empty()) {
      dangling = true;
      return values;
    }
    const auto value = parseDecimal(field);
    if (!value) return std::nullopt;
    values.push_back(*value);
    if (cut == std::string_view::npos) return values;
    text.remove_prefix(cut + 1);
  }
}

// "C", "R", "O" and "P" are the standard apertures; a writer that spells
// them "c" means the same unless it defined a macro of that name.
char standardLetter(std::string_view name, const ApertureTable& table) {
  if (name.size() != 1) return '\0';
  const char c = static_cast<char>(name[0] & ~0x20);
  if (c != 'C' && c != 'R' && c != 'O' && c != 'P') return '\0';
  if (name[0] != c && table.macros.contains(std::string(name))) return '\0';
  return c;
}

// The pen a draw with this aperture is stroked with, in the file's units.
void choosePen(Aperture& aperture, char letter) {
  const std::vector<double>& p = aperture.info.parameters;
  const double first = p.empty() ? 0 : p[0];
  const double second = p.size() > 1 ? p[1] : first;
  switch (letter) {
    case 'C':
      aperture.pen = Pen{Pen::Kind::circle, first, 0, 0};
      break;
    case 'R':
      aperture.pen = Pen{Pen::Kind::rectangle, first, second, 0};
      break;
    case 'O':
      aperture.pen = Pen{Pen::Kind::circle, std::min(first, second), 0, 0};
      aperture.strokesExactly = false;
      break;
    case 'P':
      aperture.pen = Pen{Pen::Kind::circle, first, 0, 0};
      aperture.strokesExactly = false;
      break;
    default:
      // A macro has no size of its own to stroke with.
      aperture.pen = Pen{Pen::Kind::circle, 0, 0, 0};
      aperture.strokesExactly = false;
      break;
  }
}

}  // namespace

std::unique_ptr<Aperture> defineAperture(std::string_view text, const ApertureTable& table,
                                         double millimetresPerUnit,
                                         std::vector<std::string>& warnings) {
  const std::string shown = "%AD" + shownBlock(text) + "*%";
  text = trimmed(text);
  if (text.empty() || (text[0] != 'D' && text[0] != 'd')) {
    warnings.push_back("aperture definition without a D-code " + shown + " skipped");
    return nullptr;
  }
  std::size_t at = 1;
  int dCode = 0;
  while (at < text.size() && isDigit(text[at]) && dCode < 1'000'000) {
    dCode = dCode * 10 + (text[at] - '0');
    ++at;
  }
  if (at == 1 || dCode < firstApertureCode) {
    warnings.push_back("aperture definition with a D-code below D10 " + shown + " skipped");
    return nullptr;
  }
  auto aperture = std::make_unique<Aperture>();
  aperture->info.dCode = dCode;
  const std::size_t comma = text.find(',', at);
  const std::string_view name = trimmed(
      text.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
  if (name.empty()) {
    warnings.push_back("aperture definition without a shape " + shown + " skipped");
    return nullptr;
  }
  if (comma != std::string_view::npos) {
    bool dangling = false;
    auto parameters = parameterList(text.substr(comma + 1), dangling);
    if (!parameters) {
      warnings.push_back("aperture definition with a bad number " + shown + " skipped");
      return nullptr;
    }
    if (dangling)
      warnings.push_back("aperture definition ending in \"X\" " + shown + " read without it");
    aperture->info.parameters = std::move(*parameters);
  }
  const char letter = standardLetter(name, table);
  // "%ADD074R,0.035*%": old writers give a square one size.
  if ((letter == 'R' || letter == 'O') && aperture->info.parameters.size() == 1) {
    aperture->info.parameters.push_back(aperture->info.parameters[0]);
    warnings.push_back("aperture definition with one size " + shown + " read as " +
                       (letter == 'R' ? "a square" : "a circle"));
  }
  aperture->info.shape = letter ? std::string(1, letter) : std::string(name);
  std::vector<MacroShape> shapes;
  if (letter) {
    std::string problem;
    if (!standardApertureShapes(letter, aperture->info.parameters, shapes, problem)) {
      warnings.push_back(problem + ": " + shown + " skipped");
      return nullptr;
    }
  } else {
    const auto macro = table.macros.find(aperture->info.shape);
    if (macro == table.macros.end()) {
      warnings.push_back("aperture of the undefined macro \"" + shownBlock(name) + "\" " + shown +
                         " skipped");
      return nullptr;
    }
    std::vector<std::string> problems;
    shapes = expandMacro(*macro->second, aperture->info.parameters, problems);
    for (const std::string& problem : problems) warnings.push_back(problem + " in " + shown);
  }
  // The shapes come in the file's units; the objects are in millimetres.
  Transform toMillimetres;
  toMillimetres.scale = millimetresPerUnit;
  for (MacroShape& shape : shapes) shape.shape = transformed(shape.shape, toMillimetres);
  // A hole or an exposure-off part makes a hole in the flash only.
  aperture->shapes = exposedArea(std::move(shapes));
  choosePen(*aperture, letter);
  aperture->pen.width *= millimetresPerUnit;
  aperture->pen.height *= millimetresPerUnit;
  return aperture;
}

void defineMacro(std::string_view text, ApertureTable& table, std::vector<std::string>& warnings) {
  const std::size_t star = text.find('*');
  const std::string_view name = trimmed(text.substr(0, star));
  if (name.empty() || star == std::string_view::npos) {
    warnings.push_back("macro without a name %AM" + shownBlock(text) + "% skipped");
    return;
  }
  MacroParse parse = parseMacro(text.substr(star + 1));
  for (const std::string& problem : parse.warnings) {
    warnings.push_back(problem + " in macro " + std::string(name));
  }
  if (parse.definition) table.macros[std::string(name)] = std::move(parse.definition);
}

}  // namespace plotvex::exact
