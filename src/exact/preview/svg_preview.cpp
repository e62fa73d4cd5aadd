// A picture of an exact-mode script as SVG.
#include "exact/preview/svg_preview.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "exact/shapes/angles.h"
#include "exact/shapes/units.h"

namespace plotvex::exact {

namespace {

// What EAGLE shows of a wire of width 0, in millimetres.
constexpr double kThinnestMm = 0.02;
// A via's copper around its drill, where the script leaves it to EAGLE.
constexpr double kViaRingShare = 0.25;
constexpr double kLeastViaRingMm = 0.1;
constexpr int kViasLayer = 18;
constexpr int kHolesLayer = 45;
// The margin around the drawing, in millimetres.
constexpr double kMarginMm = 1;

struct Vec {
  double x = 0;
  double y = 0;
};

struct Token {
  enum class Kind : std::uint8_t { word, point, name };
  Kind kind = Kind::word;
  std::string text;
  Vec point;
};

// Takes the text only if all of it is a number, so "R90" gives nothing. from_chars accepts no
// leading plus sign, so that is taken off first.
std::optional<double> number(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// Splits a command into words, points in brackets and quoted names: WIRE 'A' 0.2 (0 0) (1 2) gives
// a word, a name, a word and two points.
std::vector<Token> tokens(std::string_view command) {
  std::vector<Token> out;
  std::size_t at = 0;
  while (at < command.size()) {
    const char c = command[at];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++at;
    } else if (c == '(') {
      const std::size_t end = command.find(')', at);
      // Without a closing bracket the rest of the command is dropped; the tokens before it stand.
      if (end == std::string_view::npos) break;
      const std::string_view inside = command.substr(at + 1, end - at - 1);
      const std::size_t blank = inside.find_first_of(" \t");
      Token token{Token::Kind::point, {}, {}};
      // Exactly one blank parts the two numbers. number() refuses text with a blank in it, and a
      // point lacking either number is left out.
      const auto x = number(inside.substr(0, blank));
      const auto y =
          blank == std::string_view::npos ? std::nullopt : number(inside.substr(blank + 1));
      if (x && y) {
        token.point = {*x, *y};
        out.push_back(token);
      }
      at = end + 1;
    } else if (c == '\'') {
      std::string name;
      for (++at; at < command.size(); ++at) {
        if (command[at] == '\'') {
          // Two quotes in a row stand for one inside the name: 'A''B' is read as A'B.
          if (at + 1 < command.size() && command[at + 1] == '\'') {
            name += '\'';
            ++at;
            continue;
          }
          ++at;
          break;
        }
        name += command[at];
      }
      out.push_back({Token::Kind::name, name, {}});
    } else {
      const std::size_t end = command.find_first_of(" \t\r\n(", at);
      const std::size_t stop = end == std::string_view::npos ? command.size() : end;
      out.push_back({Token::Kind::word, std::string(command.substr(at, stop - at)), {}});
      at = stop;
    }
  }
  return out;
}

// Rounds to four decimals and drops what says nothing: 1.25 is written "1.25" and not "1.2500", 3
// is "3", and -0.00001, which rounds to "-0.0000", is "0".
void appendNumber(std::string& out, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string_view shown(text);
  if (shown.find('.') != std::string_view::npos) {
    while (shown.back() == '0') shown.remove_suffix(1);
    if (shown.back() == '.') shown.remove_suffix(1);
  }
  if (shown == "-0") shown = "0";
  out.append(shown);
}

void appendPoint(std::string& out, Vec p) {
  appendNumber(out, p.x);
  out += ' ';
  appendNumber(out, p.y);
}

}  // namespace

std::string layerColour(int layer) {
  // EAGLE's palette for a dark background, by the colour numbers its
  // layers have by default.
  static constexpr const char* kByLayer[][2] = {
      {"1", "#c83232"},  {"16", "#3232c8"}, {"17", "#32c832"}, {"18", "#32c832"},
      {"20", "#c8c8c8"}, {"21", "#c8c8c8"}, {"22", "#c8c8c8"}, {"29", "#c8c8c8"},
      {"30", "#c8c8c8"}, {"31", "#c8c8c8"}, {"32", "#c8c8c8"}, {"45", "#c8c8c8"},
      {"46", "#32c8c8"}, {"48", "#c8c8c8"}, {"51", "#c8c832"}, {"52", "#c8c832"},
  };
  const std::string key = std::to_string(layer);
  for (const auto& entry : kByLayer) {
    if (key == entry[0]) return entry[1];
  }
  static constexpr const char* kInner[] = {"#c8c832", "#32c8c8", "#c832c8", "#c8c8c8",
                                           "#c86432", "#6432c8", "#32c864"};
  // Layers 2 to 15 go round the seven colours: layer 2 takes the first, 8 the last, and 9 the
  // first again.
  if (layer > 1 && layer < 16) return kInner[(layer - 2) % std::size(kInner)];
  return "#c8c8c8";
}

// feed() gathers a command here, run() splits it and either changes the scale, layer or drill or
// calls a shape function, which appends SVG to `text` for flush() to hand on. The shape functions
// widen `measured` in both readings but write only while `drawing` is set.
struct ScriptPicture::State {
  Output output;
  bool drawing = false;
  PictureBox box;
  PictureBox measured;
  std::string command;
  // These three flags live here and not in feed(), because a piece may end inside a name or a
  // comment.
  bool inQuote = false;
  bool inComment = false;
  bool atLineStart = true;
  double scale = 1;  // millimetres per script unit
  int layer = 1;
  double drill = 0;
  // -1 while no group is open, which group() and finish() check before they close one.
  int groupLayer = -1;
  std::map<int, int> groupsOfLayer;
  std::string text;

  // Widens the box by `reach` on all four sides of p. The first point sets the box outright;
  // merging it with the initial zeros would pull the origin into the picture.
  void extend(Vec p, double reach) {
    PictureBox& b = measured;
    if (b.empty) {
      b = {false, p.x - reach, p.y - reach, p.x + reach, p.y + reach};
      return;
    }
    b.left = std::min(b.left, p.x - reach);
    b.bottom = std::min(b.bottom, p.y - reach);
    b.right = std::max(b.right, p.x + reach);
    b.top = std::max(b.top, p.y + reach);
  }

  Vec mm(Vec p) const { return {p.x * scale, p.y * scale}; }

  void point(Vec p) { appendPoint(text, p); }

  // Shapes of one layer in a row share a group. A layer that comes back opens a new one with a
  // numbered id, so that ids stay unique: "layer-1", then "layer-1-2".
  void group(int on) {
    if (on == groupLayer) return;
    if (groupLayer >= 0) text += "</g>\n";
    groupLayer = on;
    const int run = ++groupsOfLayer[on];
    const std::string colour = layerColour(on);
    text += "<g id=\"layer-" + std::to_string(on) +
            (run > 1 ? "-" + std::to_string(run) : std::string()) + "\" class=\"layer-" +
            std::to_string(on) + "\" fill=\"" + colour + "\" stroke=\"" + colour +
            "\" opacity=\"0.7\">\n";
  }

  // The points and curves of a WIRE or POLYGON as an SVG path; the widest
  // reach measured with them.
  std::string path(const std::vector<Token>& list, std::size_t from, double reach) {
    std::string d;
    std::optional<Vec> last;
    Vec lastPoint;  // as the script gives it
    double curve = 0;
    for (std::size_t i = from; i < list.size(); ++i) {
      const Token& token = list[i];
      if (token.kind == Token::Kind::word) {
        const char c = token.text.empty() ? ' ' : token.text.front();
        // A signed word after a point is the curve, in degrees, of the next segment only; it is
        // set back to 0 once that segment is written. Before the first point there is no segment
        // to bend, so it is passed over.
        if ((c == '+' || c == '-') && last) {
          if (const auto value = number(token.text)) curve = *value;
        }
        continue;
      }
      if (token.kind != Token::Kind::point) continue;
      // A point on the one before it ends the command there, as in the
      // editor: a WIRE from a point to itself draws nothing.
      if (last && token.point.x == lastPoint.x && token.point.y == lastPoint.y) break;
      lastPoint = token.point;
      const Vec p = mm(token.point);
      extend(p, reach);
      if (!last) {
        d += 'M';
        appendPoint(d, p);
      } else if (curve != 0) {
        const double chord = std::hypot(p.x - last->x, p.y - last->y);
        // A chord is 2 r sin(curve / 2) long, solved here for r: a chord of 2 mm with a curve of
        // 90 gives 2 / (2 * 0.7071) = 1.4142 mm.
        const double radius = chord / (2 * std::sin(std::fabs(curve) * kRadiansPerDegree / 2));
        d += " A";
        appendNumber(d, radius);
        d += ' ';
        appendNumber(d, radius);
        // The flags after the rotation of 0 are large-arc, set past half a turn, and sweep. Sweep
        // 1 runs from x towards y, which is counterclockwise here because the outer group turns
        // the y axis up.
        d += std::string(" 0 ") + (std::fabs(curve) > kHalfTurn ? "1 " : "0 ") +
             (curve > 0 ? "1 " : "0 ");
        appendPoint(d, p);
        // The arc's own points lie within the circle of its chord ends.
        extend({(p.x + last->x) / 2, (p.y + last->y) / 2}, radius + reach);
      } else {
        d += " L";
        appendPoint(d, p);
      }
      last = p;
      curve = 0;
    }
    return d;
  }

  // The width and where the points start, after the command word, a signal
  // name and a ROUND or FLAT.
  std::size_t widthOf(const std::vector<Token>& list, double& width, bool& flat) {
    // In mils, WIRE 'GND' 10 FLAT (0 0) (5 0) gives a width of 0.254 mm, sets flat and returns 4,
    // the index of the first point. Without a number the width stays 0.
    std::size_t i = 1;
    if (i < list.size() && list[i].kind == Token::Kind::name) ++i;
    width = 0;
    flat = false;
    if (i < list.size() && list[i].kind == Token::Kind::word) {
      if (const auto value = number(list[i].text)) {
        width = *value * scale;
        ++i;
      }
    }
    for (; i < list.size() && list[i].kind == Token::Kind::word; ++i) {
      const std::string word = upper(list[i].text);
      if (word == "FLAT") flat = true;
    }
    return i;
  }

  void wire(const std::vector<Token>& list) {
    double width = 0;
    bool flat = false;
    const std::size_t from = widthOf(list, width, flat);
    // Must run before the test of `drawing`: path() also measures, and the first reading needs
    // that.
    const std::string d = path(list, from, width / 2);
    if (!drawing || d.find_first_of("LA") == std::string::npos) return;  // a point alone
    group(layer);
    text += "<path d=\"" + d + "\" fill=\"none\" stroke-width=\"";
    appendNumber(text, std::max(width, kThinnestMm));
    text += std::string("\" stroke-linecap=\"") + (flat ? "butt" : "round") +
            "\" stroke-linejoin=\"round\"/>\n";
  }

  void polygon(const std::vector<Token>& list) {
    double width = 0;
    bool flat = false;
    const std::size_t from = widthOf(list, width, flat);
    const std::string d = path(list, from, width / 2);
    if (!drawing || d.empty()) return;
    group(layer);
    // Z closes the outline, and the fill comes from the group. The stroke adds half the width
    // outside the outline, the same reach that path() measured.
    text += "<path d=\"" + d + " Z\" fill-rule=\"nonzero\" stroke-width=\"";
    appendNumber(text, width);
    text += "\"/>\n";
  }

  std::vector<Vec> points(const std::vector<Token>& list) const {
    std::vector<Vec> out;
    for (const Token& token : list) {
      if (token.kind == Token::Kind::point) out.push_back(mm(token.point));
    }
    return out;
  }

  void circle(const std::vector<Token>& list) {
    double width = 0;
    bool flat = false;
    widthOf(list, width, flat);
    const std::vector<Vec> at = points(list);
    if (at.size() < 2) return;
    // The first point is the centre, the second lies on the circle.
    const double radius = std::hypot(at[1].x - at[0].x, at[1].y - at[0].y);
    extend(at[0], radius + width / 2);
    if (!drawing) return;
    group(layer);
    text += "<circle cx=\"";
    appendNumber(text, at[0].x);
    text += "\" cy=\"";
    appendNumber(text, at[0].y);
    text += "\" r=\"";
    appendNumber(text, radius);
    // Width 0 means a filled disc, which takes the group's fill; any other width draws a ring.
    if (width == 0) {
      text += "\" stroke=\"none\"/>\n";
    } else {
      text += "\" fill=\"none\" stroke-width=\"";
      appendNumber(text, width);
      text += "\"/>\n";
    }
  }

  void rect(const std::vector<Token>& list) {
    double angle = 0;
    for (const Token& token : list) {
      // The command word RECT starts with R too, but "ECT" is no number, so it leaves the angle
      // alone while R45 sets it.
      if (token.kind == Token::Kind::word && token.text.size() > 1 &&
          (token.text[0] == 'R' || token.text[0] == 'r')) {
        if (const auto value = number(token.text.substr(1))) angle = *value;
      }
    }
    const std::vector<Vec> at = points(list);
    if (at.size() < 2) return;
    const Vec centre{(at[0].x + at[1].x) / 2, (at[0].y + at[1].y) / 2};
    const double w = std::fabs(at[1].x - at[0].x);
    const double h = std::fabs(at[1].y - at[0].y);
    // Half the diagonal reaches every corner at any angle: a rectangle of 3 by 4 mm is measured
    // with 2.5 mm round its centre.
    extend(centre, std::hypot(w, h) / 2);
    if (!drawing) return;
    group(layer);
    text += "<rect x=\"";
    appendNumber(text, centre.x - w / 2);
    text += "\" y=\"";
    appendNumber(text, centre.y - h / 2);
    text += "\" width=\"";
    appendNumber(text, w);
    text += "\" height=\"";
    appendNumber(text, h);
    text += "\" stroke=\"none\"";
    // A positive angle turns counterclockwise in the picture, again because of the outer group's
    // flip.
    if (angle != 0) {
      text += " transform=\"rotate(";
      appendNumber(text, angle);
      text += ' ';
      point(centre);
      text += ")\"";
    }
    text += "/>\n";
  }

  void drillPoint(const std::vector<Token>& list, bool via) {
    const std::vector<Vec> at = points(list);
    if (at.empty()) return;
    const double hole = drill / 2;
    // A drill of 0.6 mm has a ring of 0.15 mm and so a copper radius of 0.45 mm. Below 0.4 mm the
    // least ring is the larger of the two.
    const double copper = hole + std::max(kLeastViaRingMm, drill * kViaRingShare);
    extend(at[0], via ? copper : hole);
    if (!drawing) return;
    // Vias and holes go to layers of their own, whatever CHANGE LAYER last set.
    group(via ? kViasLayer : kHolesLayer);
    if (via) {
      text += "<circle cx=\"";
      appendNumber(text, at[0].x);
      text += "\" cy=\"";
      appendNumber(text, at[0].y);
      text += "\" r=\"";
      appendNumber(text, copper);
      text += "\" stroke=\"none\"/>\n";
    }
    // Written after the copper disc, since SVG paints later shapes over earlier ones: a via's hole
    // must cover the middle of its copper.
    text += "<circle cx=\"";
    appendNumber(text, at[0].x);
    text += "\" cy=\"";
    appendNumber(text, at[0].y);
    text += "\" r=\"";
    appendNumber(text, hole);
    text += via ? "\" fill=\"#000000\" stroke=\"none\"/>\n"
                : "\" fill=\"none\" stroke-width=\"0.05\"/>\n";
  }

  // Carries out one command, given without its semicolon. A command that starts with a point or a
  // name, or with a word not listed here, changes nothing.
  void run(const std::string& raw) {
    const std::vector<Token> list = tokens(raw);
    if (list.empty() || list[0].kind != Token::Kind::word) return;
    const std::string word = upper(list[0].text);
    if (word == "GRID") {
      // The unit may stand anywhere in the command, and the last one named holds. It applies to
      // the commands that follow.
      for (const Token& token : list) {
        const std::string unit = upper(token.text);
        if (unit == "MM") scale = 1;
        if (unit == "MIL") scale = kMmPerMil;
        if (unit == "INCH") scale = kMmPerMil * 1000;
      }
    } else if (word == "CHANGE" && list.size() >= 3) {
      const std::string what = upper(list[1].text);
      const auto value = number(list[2].text);
      if (what == "LAYER" && value) layer = static_cast<int>(*value);
      // Turned into millimetres under the unit in force now, so a later GRID does not change the
      // drill.
      if (what == "DRILL" && value) drill = *value * scale;
    } else if (word == "WIRE") {
      wire(list);
    } else if (word == "POLYGON") {
      polygon(list);
    } else if (word == "CIRCLE") {
      circle(list);
    } else if (word == "RECT") {
      rect(list);
    } else if (word == "VIA") {
      drillPoint(list, true);
    } else if (word == "HOLE") {
      drillPoint(list, false);
    }
  }

  void flush() {
    if (output && !text.empty()) output(text);
    text.clear();
  }
};

ScriptPicture::ScriptPicture(Output output, PictureBox box) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.output = std::move(output);
  s.drawing = static_cast<bool>(s.output);
  s.box = box;
  // A measuring reading writes no text at all, not even the SVG head.
  if (!s.drawing) return;
  // An empty box counts as a point at the origin, which leaves a picture of 2 by 2 mm, all margin.
  const double left = (box.empty ? 0 : box.left) - kMarginMm;
  const double top = (box.empty ? 0 : box.top) + kMarginMm;
  const double width = (box.empty ? 0 : box.right - box.left) + 2 * kMarginMm;
  const double height = (box.empty ? 0 : box.top - box.bottom) + 2 * kMarginMm;
  std::string& t = s.text;
  t += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  t += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  appendNumber(t, width);
  t += "mm\" height=\"";
  appendNumber(t, height);
  t += "mm\" viewBox=\"";
  appendNumber(t, left);
  t += ' ';
  // The view is set outside the flipped group, where the drawing's y appears as -y. A box with its
  // top at 50 mm has its upper edge at 51 with the margin, so the view starts at -51.
  appendNumber(t, -top);
  t += ' ';
  appendNumber(t, width);
  t += ' ';
  appendNumber(t, height);
  t += "\">\n<rect x=\"";
  appendNumber(t, left);
  t += "\" y=\"";
  appendNumber(t, -top);
  t += "\" width=\"";
  appendNumber(t, width);
  t += "\" height=\"";
  appendNumber(t, height);
  // The script's y axis points up and SVG's down. This group turns the whole drawing over and
  // stays open until finish().
  t += "\" fill=\"#000000\"/>\n<g transform=\"scale(1 -1)\">\n";
}

ScriptPicture::~ScriptPicture() = default;

// Cuts the script into commands at semicolons outside quotes and runs each as soon as it is
// complete. An unfinished one stays in `command` for the next call.
void ScriptPicture::feed(std::string_view piece) {
  State& s = *state_;
  constexpr std::size_t kFlushSize = 1 << 16;
  for (const char c : piece) {
    if (s.inComment) {
      if (c == '\n' || c == '\r') {
        s.inComment = false;
        s.atLineStart = true;
      }
      continue;
    }
    // A # starts a comment only as the first character of a line and outside a name; elsewhere it
    // belongs to the command.
    if (s.atLineStart && c == '#' && !s.inQuote) {
      s.inComment = true;
      continue;
    }
    s.atLineStart = c == '\n' || c == '\r';
    // A doubled quote inside a name flips this twice, so the name is still open after it.
    if (c == '\'') s.inQuote = !s.inQuote;
    if (c == ';' && !s.inQuote) {
      s.run(s.command);
      s.command.clear();
      // Text is handed on between commands once it reaches 64 KiB, which keeps memory flat however
      // long the script is.
      if (s.text.size() >= kFlushSize) s.flush();
      continue;
    }
    // A line end becomes a blank, so that a command running over several lines keeps its words
    // apart.
    s.command += (c == '\r' || c == '\n') ? ' ' : c;
  }
}

void ScriptPicture::finish() {
  State& s = *state_;
  // The last command may lack its semicolon. It runs before the groups are closed, as it may still
  // draw or open one.
  if (!s.command.empty()) s.run(s.command);
  s.command.clear();
  if (s.drawing) {
    if (s.groupLayer >= 0) s.text += "</g>\n";
    // Closes the flipped group opened in the constructor, then the picture.
    s.text += "</g>\n</svg>\n";
  }
  s.flush();
}

const PictureBox& ScriptPicture::box() const {
  // Without the margin, which the constructor adds when drawing. Complete only after finish(),
  // since the last command may still widen it.
  return state_->measured;
}

}  // namespace plotvex::exact
