// Many objects of every kind: the script keeps the editor's rules in every command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "exact/eagle/script_writer.h"

namespace plotvex::exact {
namespace {

// Feeds 600 generated objects through a script writer and checks the text that comes back by its
// rules, not against fixed lines. One check reads the script line by line and carries the current
// command over its continuation lines; the other goes through the raw text for the angles between
// points. The test repeats this for two units and two pairs of layers, then compares the writer's
// counts with the input. Widths are turned back into millimetres before they are held against this
// limit.
constexpr double kWidestWireMm = 13.1;

// Many objects of every kind, sizes from hairlines to beyond the wire limit,
// arcs up to full turns; the same ones on every run.
std::vector<Object> manyObjects() {
  // A fixed seed repeats the same draws, and the braced lists below evaluate their calls left to
  // right, so adding or moving a draw changes every later object.
  std::mt19937 random(20261224);
  std::uniform_real_distribution<double> position(-50, 50), size(0, 20), angle(-360, 360);
  std::vector<Object> objects;
  for (int k = 0; k < 600; ++k) {
    Object o;
    o.target = k % 3 == 0 ? Target::padLayer : Target::wireLayer;
    o.polarity = k % 7 == 0 ? Polarity::clear : Polarity::dark;
    const Point c{position(random), position(random)};
    switch (k % 7) {
      case 0:
        o.shape = Disc{c, size(random)};
        break;
      case 1:
        o.shape = Ring{c, size(random) + 0.1, size(random) / 2};
        break;
      case 2:
        o.shape = Box{c, size(random), size(random), angle(random)};
        break;
      case 3:
        o.shape = Obround{c, size(random), size(random), angle(random)};
        break;
      case 4: {
        Area area;
        Path contour{c, {}};
        const double r = size(random) + 0.5;
        contour.segments = {{{c.x + r, c.y}, 0, {}},
                            {{c.x + r, c.y + r}, 90, {c.x, c.y + r}},
                            {{c.x, c.y + r / 2}, 0, {}},
                            {c, 0, {}}};
        area.contours.push_back(contour);
        o.shape = area;
        break;
      }
      default: {
        Stroke stroke;
        stroke.pen = {k % 2 ? Pen::Kind::circle : Pen::Kind::rectangle, size(random), size(random),
                      angle(random)};
        stroke.path.start = c;
        Point last = c;
        for (int j = 0; j < 6; ++j) {
          Segment s;
          if (j % 2) {
            s.to = {position(random), position(random)};
          } else {
            s.centre = {last.x + position(random) / 5, last.y + position(random) / 5};
            // The fifth segment is always a full turn, so each stroke has one arc that ends where
            // it began.
            s.sweepDegrees = j == 4 ? 360 : angle(random);
            // The end is the start turned about the centre, so it agrees with the sweep: from (1,
            // 0) about (0, 0), 90 degrees gives (0, 1).
            const double a = s.sweepDegrees * M_PI / 180;
            const double dx = last.x - s.centre.x, dy = last.y - s.centre.y;
            s.to = {s.centre.x + dx * std::cos(a) - dy * std::sin(a),
                    s.centre.y + dx * std::sin(a) + dy * std::cos(a)};
          }
          stroke.path.segments.push_back(s);
          last = s.to;
        }
        o.shape = stroke;
      }
    }
    objects.push_back(o);
  }
  return objects;
}

bool isCommandWord(const std::string& word) {
  // RATSNEST stands alone on its line, so the word read up to the next blank still has its
  // semicolon.
  for (const char* command : {"WIRE", "CIRCLE", "RECT", "POLYGON", "CHANGE", "RATSNEST;"}) {
    if (word == command) return true;
  }
  return false;
}

// "12.7" and "-0.5" pass; "12.70", "-0", "1.234567" do not.
bool isScriptNumber(const std::string& text) {
  if (text == "-0" || text.empty()) return false;
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return true;
  const std::size_t decimals = text.size() - point - 1;
  return decimals >= 1 && decimals <= 5 && text.back() != '0';
}

// The ASSERT checks return from this function only, so the caller still goes on to its other
// checks after a failure here.
void checkScript(const std::string& script, double unitsPerMm) {
  std::istringstream lines(script);
  std::string line, command;
  bool open = false;
  while (std::getline(lines, line)) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r') << line;
    line.pop_back();
    // Comment lines are skipped before the open flag is touched, so they neither open nor close a
    // command.
    if (line[0] == '#') continue;
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (line[0] == ' ') {
      ASSERT_TRUE(open) << "a continuation line after a closed command: " << line;
    } else {
      ASSERT_FALSE(open) << "a command left open before: " << line;
      ASSERT_TRUE(isCommandWord(word)) << line;
      command = word;
      if (command == "WIRE" || command == "CIRCLE" || command == "POLYGON") {
        std::string widthText;
        words >> widthText;
        ASSERT_TRUE(isScriptNumber(widthText)) << line;
        const double width = std::stod(widthText) / unitsPerMm;
        if (command == "POLYGON") {
          EXPECT_GT(width, 0) << line;
          // In mil a width of 0.39 is 0.39 / 39.37, about 0.0099 mm, which is within the limit.
          EXPECT_LE(width, 0.01) << line;
        } else {
          EXPECT_LE(width, kWidestWireMm + 1e-9) << line;
        }
      }
      // Goes back so that only the command word is skipped and the width is checked again with the
      // other tokens. The seek also clears the end-of-text state that a one-word line leaves.
      words.seekg(0);
      words >> word;
    }
    // The rest: points "(x y)", curves between points, "ROUND", "R30.5".
    std::string rest;
    std::getline(words, rest);
    for (char& c : rest) {
      // With blanks for brackets and semicolons, "(1 0) +90 (5 1);" splits into five plain
      // numbers.
      if (c == '(' || c == ')' || c == ';') c = ' ';
    }
    std::istringstream tokens(rest);
    std::string token;
    while (tokens >> token) {
      if (token == "ROUND" || token == "LAYER" || token == "ON" || token == "OFF" ||
          token == "SOLID" || token == "ORPHANS" || token == "THERMALS" || token == "ISOLATE" ||
          token == "POUR" || token == "RANK") {
        continue;
      }
      // Only RECT has a rotation: "R30.5" is checked as "30.5".
      if (token[0] == 'R' && command == "RECT") token = token.substr(1);
      ASSERT_TRUE(isScriptNumber(token)) << token << " in " << line;
    }
    open = line.back() != ';';
  }
  EXPECT_FALSE(open) << "the last command is not closed";
}

// Curves stand between two points: ") 90 (" in the text.
void checkCurves(const std::string& script) {
  std::size_t at = 0;
  while ((at = script.find(") ", at)) != std::string::npos) {
    // Moves past the match; without this the next search would find the same place for ever.
    at += 2;
    if (at < script.size() && script[at] != '(' && script[at] != '\r') {
      const double curve = std::stod(script.substr(at));
      EXPECT_LT(std::abs(curve), 360) << script.substr(at, 20);
      EXPECT_NE(curve, 0);
    }
  }
}

TEST(ScriptSyntax, EveryCommandKeepsTheEditorsRules) {
  for (Unit unit : {Unit::millimetre, Unit::inch}) {
    // Layer 1 gets the polygon settings and RATSNEST, layer 101 does not, so both forms of script
    // are checked.
    for (int wireLayer : {1, 101}) {
      ScriptWriter writer(wireLayer, wireLayer + 1);
      writer.setUnit(unit);
      const std::vector<Object> objects = manyObjects();
      for (const Object& object : objects) writer.write(object);
      writer.finish();
      // Clear shapes are cut before they reach the writer, which leaves them out.
      const auto dark = std::count_if(objects.begin(), objects.end(),
                                      [](const Object& o) { return o.polarity == Polarity::dark; });
      SCOPED_TRACE(wireLayer);
      checkScript(writer.text(), script::scriptUnitsPerMillimetre(unit));
      checkCurves(writer.text());
      EXPECT_EQ(writer.counts().objects, static_cast<std::uint64_t>(dark));
      EXPECT_EQ(writer.counts().contoursNotSplit, 0u);
    }
  }
}

}  // namespace
}  // namespace plotvex::exact
