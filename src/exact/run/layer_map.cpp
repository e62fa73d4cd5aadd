// Which EAGLE layer each file of a board goes on.
#include "exact/run/layer_map.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <regex>

namespace plotvex::exact {

namespace {

// EAGLE's fixed layer numbers. layerOfRole() places files by them and eagleLayerName() names them,
// so both must use the same constants.
constexpr int kTopPlace = 21;
constexpr int kBottomPlace = 22;
constexpr int kTopStop = 29;
constexpr int kBottomStop = 30;
constexpr int kTopCream = 31;
constexpr int kBottomCream = 32;
constexpr int kDimension = 20;
constexpr int kTopDocu = 51;
constexpr int kBottomDocu = 52;

// The conversion goes through unsigned char because std::tolower() is undefined for negative
// values, which a plain char can hold.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Splits at commas and lowers the case: "Copper,L2,Inr" gives "copper", "l2" and "inr". The loop
// runs while `from` is at most the size, so an empty text still gives one empty field and a
// trailing comma gives an empty last one. Callers may therefore read the first field without a
// check.
std::vector<std::string> fields(std::string_view value) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from <= value.size()) {
    const std::size_t comma = value.find(',', from);
    const std::size_t end = comma == std::string_view::npos ? value.size() : comma;
    out.push_back(lower(value.substr(from, end - from)));
    from = end + 1;
  }
  return out;
}

// Gives 0 when nothing follows the skipped characters, when no number starts there, or when it
// doesn't fit an int, as std::from_chars then leaves `value` alone. "l12" with a skip of 1 gives
// 12. Zero thus means "place unknown" to the callers.
int numberAfter(std::string_view text, std::size_t skip) {
  int value = 0;
  if (text.size() <= skip) return 0;
  std::from_chars(text.data() + skip, text.data() + text.size(), value);
  return value;
}

// Top or bottom from the side field of an attribute value.
bool isBottom(const std::vector<std::string>& parts, std::size_t at) {
  // Only "bot" counts as bottom; a missing field or another word is taken as top.
  return parts.size() > at && parts[at] == "bot";
}

// One file-name convention: a pattern the name's stem ends with (after a
// separator or at its start), or its extension is, and the role it gives. A
// group in the pattern is the inner layer's place in the stack.
struct NameRule {
  // Matched against lowered text, so patterns must be written in lower case.
  const char* pattern;
  Role role;
};

// Checked in this order: the specific names before the bare top and bottom.
constexpr NameRule kStemRules[] = {
    // KiCad, with its layer names (F_Cu) and its names of Protel style (CuTop).
    {"f[._]cu|cutop", Role::copperTop},
    {"b[._]cu|cubottom", Role::copperBottom},
    {"in([0-9]+)[._]cu|cuin([0-9]+)", Role::copperInner},
    {"f[._]mask|masktop", Role::maskTop},
    {"b[._]mask|maskbottom", Role::maskBottom},
    {"f[._]silks(creen)?|silktop|silkstop", Role::silkTop},
    {"b[._]silks(creen)?|silkbottom|silksbottom", Role::silkBottom},
    {"f[._]paste|pastetop", Role::pasteTop},
    {"b[._]paste|pastebottom", Role::pasteBottom},
    {"edge[._]cuts|edgecuts", Role::outline},
    {"f[._]fab|fabtop", Role::docuTop},
    {"b[._]fab|fabbottom", Role::docuBottom},
    // KiCad's layers EAGLE has none of: user layers, by name.
    {"[fb][._](courtyard|crtyd)|(dwgs|cmts|eco[12])[._]user|margin", Role::user},
    // EAGLE's CAM jobs and LibrePCB.
    {"copper[-_]top", Role::copperTop},
    {"copper[-_]bottom", Role::copperBottom},
    {"copper[-_](l|in|inner)([0-9]+)", Role::copperInner},
    {"solder[-_]?mask[-_]top", Role::maskTop},
    {"solder[-_]?mask[-_]bot(tom)?", Role::maskBottom},
    {"silk[-_]?screen[-_]top", Role::silkTop},
    {"silk[-_]?screen[-_]bot(tom)?", Role::silkBottom},
    {"solder[-_]?paste[-_]top", Role::pasteTop},
    {"solder[-_]?paste[-_]bot(tom)?", Role::pasteBottom},
    {"profile|outlines?|board[-_]?outline(layer)?|dimension", Role::outline},
    // EasyEDA.
    {"toplayer", Role::copperTop},
    {"bottomlayer", Role::copperBottom},
    {"inner(layer)?([0-9]+)", Role::copperInner},
    {"topsoldermasklayer", Role::maskTop},
    {"bottomsoldermasklayer", Role::maskBottom},
    {"topsilk(screen)?layer", Role::silkTop},
    {"bottomsilk(screen)?layer", Role::silkBottom},
    {"toppastemasklayer", Role::pasteTop},
    {"bottompastemasklayer", Role::pasteBottom},
    {"topassembly(layer)?", Role::docuTop},
    {"bottomassembly(layer)?", Role::docuBottom},
    // Allegro's usual artwork names.
    {"silk(screen)?[-_]top|ss[-_]?top", Role::silkTop},
    {"silk(screen)?[-_]bot(tom)?|ss[-_]?bot", Role::silkBottom},
    {"(solder)?mask[-_]top|sm[-_]?top", Role::maskTop},
    {"(solder)?mask[-_]bot(tom)?|sm[-_]?bot", Role::maskBottom},
    {"past(e)?[-_]top|sp[-_]?top", Role::pasteTop},
    {"past(e)?[-_]bot(tom)?|sp[-_]?bot", Role::pasteBottom},
    {"assem(bly)?[-_]top|fab[-_]top", Role::docuTop},
    {"assem(bly)?[-_]bot(tom)?|fab[-_]bot(tom)?", Role::docuBottom},
    {"lay(er)?[-_]?([0-9]+)|l([0-9]+)", Role::copperInner},
    {"top", Role::copperTop},
    {"bot(tom)?", Role::copperBottom},
};

// The Protel and Altium extensions.
constexpr NameRule kExtensionRules[] = {
    {"gtl", Role::copperTop},
    {"gbl", Role::copperBottom},
    {"g([0-9]+)", Role::copperInner},
    {"gts", Role::maskTop},
    {"gbs", Role::maskBottom},
    {"gto", Role::silkTop},
    {"gbo", Role::silkBottom},
    {"gtp", Role::pasteTop},
    {"gbp", Role::pasteBottom},
    {"gko", Role::outline},
    {"gm1", Role::outline},
    {"gml", Role::outline},
    {"gp([0-9]+)", Role::copperInner},
};

// Patterns with alternatives have several groups, and those that took no part are empty. Groups
// holding words are passed over too: "copper_in2" fills the first group with "in" and the second
// with "2", and the result is 2.
int firstNumber(const std::smatch& match) {
  for (std::size_t group = 1; group < match.size(); ++group) {
    const std::string text = match[group].str();
    if (!text.empty() && std::isdigit(static_cast<unsigned char>(text.front()))) {
      return numberAfter(text, 0);
    }
  }
  return 0;
}

// The first rule that matches wins, so the order of a table is part of its meaning. The whole text
// must match. With `afterSeparator` a prefix is allowed if it ends in "-", "_", "." or a space:
// "amp-in2_cu" is inner copper at place 2, while "stop" doesn't match "top". The added groups
// don't capture, so firstNumber() sees just the rule's own.
template <std::size_t N>
std::optional<RoleGuess> matchRules(const std::string& text, const NameRule (&rules)[N],
                                    bool afterSeparator) {
  for (const NameRule& rule : rules) {
    const std::string pattern = afterSeparator
                                    ? "(?:^|.*[-_. ])(?:" + std::string(rule.pattern) + ")"
                                    : "(?:" + std::string(rule.pattern) + ")";
    const std::regex expression(pattern);
    std::smatch match;
    if (!std::regex_match(text, match, expression)) continue;
    RoleGuess guess{rule.role, 0};
    if (rule.role == Role::copperInner) guess.stackPlace = firstNumber(match);
    return guess;
  }
  return std::nullopt;
}

// Accepts both kinds of slash, as paths may come from either Windows or Unix.
std::string baseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A name whose only dot is the first character is kept whole, so the stem isn't empty for it.
std::string stemOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

// EAGLE layer names are words: letters, digits and underscores.
std::string userLayerName(std::string_view fileName) {
  // Other characters become underscores, and a leading digit gets an "L" in front: "amp-eco.gbr"
  // gives "amp_eco" and "2nd.gbr" gives "L2nd".
  std::string name = stemOf(fileName);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) name = "L" + name;
  return name;
}

// Zero means that the role has no fixed layer. planLayers() numbers inner copper by its place in
// the stack and gives drawn user files a free user layer; drill files keep zero unless an option
// places them.
int layerOfRole(Role role) {
  switch (role) {
    case Role::copperTop:
      return kTopLayer;
    case Role::copperBottom:
      return kBottomLayer;
    case Role::outline:
      return kDimension;
    case Role::silkTop:
      return kTopPlace;
    case Role::silkBottom:
      return kBottomPlace;
    case Role::maskTop:
      return kTopStop;
    case Role::maskBottom:
      return kBottomStop;
    case Role::pasteTop:
      return kTopCream;
    case Role::pasteBottom:
      return kBottomCream;
    case Role::docuTop:
      return kTopDocu;
    case Role::docuBottom:
      return kBottomDocu;
    case Role::copperInner:
    case Role::drills:
    case Role::user:
      return 0;
  }
  // Reached only by a value outside the enumerators, since the switch handles the listed roles.
  return 0;
}

// A JSON string starting at AT, unescaped; AT moves past it.
std::optional<std::string> jsonString(std::string_view json, std::size_t& at) {
  // Without an opening quote `at` stays put. When the text ends before the closing quote the
  // result is also empty, but `at` has then moved to the end.
  if (at >= json.size() || json[at] != '"') return std::nullopt;
  std::string out;
  for (++at; at < json.size(); ++at) {
    const char c = json[at];
    if (c == '"') {
      ++at;
      return out;
    }
    if (c == '\\' && at + 1 < json.size()) {
      const char escaped = json[++at];
      switch (escaped) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'u':
          // Names of files and layers are ASCII; other characters stand as "?".
          at += std::min<std::size_t>(4, json.size() - at - 1);
          out += '?';
          break;
        default:
          // An escaped quote, backslash or slash stands for itself.
          out += escaped;
      }
      continue;
    }
    out += c;
  }
  return std::nullopt;
}

void skipSpace(std::string_view json, std::size_t& at) {
  while (at < json.size() && std::isspace(static_cast<unsigned char>(json[at]))) ++at;
}

}  // namespace

// An empty result means that the attribute is absent, and planLayers() goes on to the next source.
// A value that is present but unknown gives the user role instead, which ends that search.
std::optional<RoleGuess> roleFromFileFunction(std::string_view fileFunction) {
  if (fileFunction.empty()) return std::nullopt;
  const std::vector<std::string> parts = fields(fileFunction);
  const std::string& kind = parts[0];
  if (kind == "copper") {
    const std::string side = parts.size() > 2 ? parts[2] : "";
    if (side == "top") return RoleGuess{Role::copperTop, 0};
    if (side == "bot") return RoleGuess{Role::copperBottom, 0};
    // "L3" in the second field gives place 3. A missing or different field gives 0, which
    // planLayers() treats as an inner layer of unknown place.
    const int place =
        parts.size() > 1 && !parts[1].empty() && parts[1][0] == 'l' ? numberAfter(parts[1], 1) : 0;
    return RoleGuess{Role::copperInner, place};
  }
  if (kind == "soldermask") return RoleGuess{isBottom(parts, 1) ? Role::maskBottom : Role::maskTop};
  if (kind == "legend") return RoleGuess{isBottom(parts, 1) ? Role::silkBottom : Role::silkTop};
  if (kind == "paste" || kind == "solderpaste") {
    return RoleGuess{isBottom(parts, 1) ? Role::pasteBottom : Role::pasteTop};
  }
  if (kind == "profile") return RoleGuess{Role::outline};
  if (kind == "assemblydrawing" || kind == "fabricationdrawing") {
    return RoleGuess{isBottom(parts, 1) ? Role::docuBottom : Role::docuTop};
  }
  if (kind == "plated" || kind == "nonplated" || kind == "mixedplating") {
    return RoleGuess{Role::drills};
  }
  return RoleGuess{Role::user};
}

// Looks for the attribute first and then for telling words anywhere in the file name, both without
// regard to case. Holes count as plated when neither says otherwise.
Plating platingOf(std::string_view fileFunction, std::string_view fileName) {
  if (lower(fileFunction).starts_with("nonplated")) return Plating::nonPlated;
  const std::string name = lower(fileName);
  for (const char* word : {"npth", "non_plated", "nonplated", "non-plated", "unplated"}) {
    if (name.find(word) != std::string::npos) return Plating::nonPlated;
  }
  return Plating::plated;
}

// The stem is tried before the extension: "amp.gtl" fails the stem rules and becomes top copper by
// "gtl". The split is made here and not with stemOf(), because a name such as ".gtl" must still
// yield its extension. Without a dot the extension is empty and matches no rule.
std::optional<RoleGuess> roleFromName(std::string_view fileName) {
  const std::string name = lower(baseName(fileName));
  const std::size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (auto guess = matchRules(stem, kStemRules, true)) return guess;
  return matchRules(extension, kExtensionRules, false);
}

// A small scan for two keys rather than a full JSON parser. It starts at the array after
// "FilesAttributes" and counts braces, so depth 1 is inside an entry of that array. A missing key
// or array gives an empty list.
std::vector<JobEntry> readJobFile(std::string_view json) {
  std::vector<JobEntry> entries;
  const std::size_t list = json.find("\"FilesAttributes\"");
  if (list == std::string_view::npos) return entries;
  std::size_t at = json.find('[', list);
  if (at == std::string_view::npos) return entries;
  ++at;
  JobEntry entry;
  int depth = 0;
  while (at < json.size()) {
    skipSpace(json, at);
    if (at >= json.size()) break;
    const char c = json[at];
    // At depth 0 this bracket closes the file list. Brackets of arrays inside an entry are stepped
    // over further down.
    if (c == ']' && depth == 0) break;
    if (c == '{') {
      ++depth;
      entry = {};
      ++at;
      continue;
    }
    if (c == '}') {
      --depth;
      // An entry without a path can't be matched to a file, so it's dropped.
      if (depth == 0 && !entry.path.empty()) entries.push_back(entry);
      ++at;
      continue;
    }
    if (c != '"') {
      ++at;
      continue;
    }
    // A string followed by a colon is a key; one without is an array element and is passed over.
    // Text that ends inside a string stops the scan, and the entries finished before it are kept.
    const std::optional<std::string> key = jsonString(json, at);
    if (!key) break;
    skipSpace(json, at);
    if (at < json.size() && json[at] == ':') {
      ++at;
      skipSpace(json, at);
      // Numbers, objects and arrays as values are left to the main loop, which keeps the depth
      // right.
      if (at < json.size() && json[at] == '"') {
        const std::optional<std::string> value = jsonString(json, at);
        if (!value) break;
        if (depth == 1 && *key == "Path") entry.path = *value;
        if (depth == 1 && *key == "FileFunction") entry.fileFunction = *value;
      }
    }
  }
  return entries;
}

std::optional<LayerOverride> parseLayerOverride(std::string_view text) {
  // The last "=" divides the text, so the file name may contain one: "a=b.gbr=16" means layer 16
  // for "a=b.gbr". An empty name is refused.
  const std::size_t equals = text.rfind('=');
  if (equals == std::string_view::npos || equals == 0) return std::nullopt;
  const std::string_view number = text.substr(equals + 1);
  int layer = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), layer);
  // The number must fill the rest of the text, so "16x", "16 " and nothing at all are refused.
  if (error != std::errc{} || end != number.data() + number.size()) return std::nullopt;
  if (layer < kTopLayer || layer > kLastLayer) return std::nullopt;
  return LayerOverride{std::string(text.substr(0, equals)), layer};
}

// Gives an empty name for a number without a fixed one, such as 50 or a user layer; planLayers()
// then builds a name from the file's.
std::string eagleLayerName(int layer) {
  constexpr int kRouteFirst = 2;
  if (layer == kTopLayer) return "Top";
  if (layer == kBottomLayer) return "Bottom";
  if (layer >= kRouteFirst && layer < kBottomLayer) return "Route" + std::to_string(layer);
  switch (layer) {
    case 17:
      return "Pads";
    case 18:
      return "Vias";
    case 19:
      return "Unrouted";
    case kDimension:
      return "Dimension";
    case kTopPlace:
      return "tPlace";
    case kBottomPlace:
      return "bPlace";
    case 23:
      return "tOrigins";
    case 24:
      return "bOrigins";
    case 25:
      return "tNames";
    case 26:
      return "bNames";
    case 27:
      return "tValues";
    case 28:
      return "bValues";
    case kTopStop:
      return "tStop";
    case kBottomStop:
      return "bStop";
    case kTopCream:
      return "tCream";
    case kBottomCream:
      return "bCream";
    case 33:
      return "tFinish";
    case 34:
      return "bFinish";
    case 35:
      return "tGlue";
    case 36:
      return "bGlue";
    case 37:
      return "tTest";
    case 38:
      return "bTest";
    case 39:
      return "tKeepout";
    case 40:
      return "bKeepout";
    case 41:
      return "tRestrict";
    case 42:
      return "bRestrict";
    case 43:
      return "vRestrict";
    case 44:
      return "Drills";
    case 45:
      return "Holes";
    case 46:
      return "Milling";
    case 47:
      return "Measures";
    case 48:
      return "Document";
    case 49:
      return "Reference";
    case kTopDocu:
      return "tDocu";
    case kBottomDocu:
      return "bDocu";
    default:
      return {};
  }
}

LayerPlan planLayers(const std::vector<BoardFile>& files, const std::vector<JobEntry>& job,
                     const std::vector<LayerOverride>& overrides) {
  LayerPlan plan;
  // Choices run parallel to `files`: the same index means the same file in every step below. The
  // steps depend on their order: roles first, then inner layers, options, and last the free user
  // layers and names.
  plan.choices.resize(files.size());
  struct Inner {
    std::size_t file;
    int place;
  };
  std::vector<Inner> inner;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const BoardFile& file = files[i];
    LayerChoice& choice = plan.choices[i];
    // Such files keep their default choice; the job file has served through `job` already.
    if (file.survey.kind == FileKind::other || file.survey.kind == FileKind::job) continue;
    std::optional<RoleGuess> guess;
    // The sources are tried from the most to the least reliable: the file's own attribute, the job
    // file, then the file name. The assignments inside the conditions are intended.
    if ((guess = roleFromFileFunction(file.survey.fileFunction))) {
      choice.source = LayerSource::attribute;
    } else {
      for (const JobEntry& entry : job) {
        if (baseName(entry.path) == file.name) guess = roleFromFileFunction(entry.fileFunction);
        if (guess) break;
      }
      if (guess) {
        choice.source = LayerSource::jobFile;
      } else if ((guess = roleFromName(file.name))) {
        choice.source = LayerSource::name;
      }
    }
    // A drill file's format settles its role, whatever the attribute or name suggested.
    if (file.survey.kind == FileKind::excellon) {
      guess = RoleGuess{Role::drills};
      if (choice.source == LayerSource::none) choice.source = LayerSource::name;
    }
    if (!guess) guess = RoleGuess{Role::user};
    choice.role = guess->role;
    choice.layer = layerOfRole(guess->role);
    if (guess->role == Role::copperInner) inner.push_back({i, guess->stackPlace});
  }
  // Files of equal place keep their given order, and those of unknown place, 0, come before the
  // numbered ones.
  std::stable_sort(inner.begin(), inner.end(),
                   [](const Inner& a, const Inner& b) { return a.place < b.place; });
  // Files of one inner layer (a place given twice) share it.
  int layer = kTopLayer;
  int lastPlace = -1;
  for (const Inner& entry : inner) {
    // Layers are handed out without gaps, so the place orders the files but isn't the layer number
    // itself. Places 0, 0, 4, 4 and 7 get layers 2, 3, 4, 4 and 5: each unknown place takes a
    // layer of its own, while the two files at 4 share one.
    if (entry.place != lastPlace || entry.place == 0) ++layer;
    lastPlace = entry.place;
    if (layer >= kBottomLayer) {
      plan.error = "the board has more than " + std::to_string(kInnerLayers) +
                   " inner copper layers, more than EAGLE has";
      return plan;
    }
    plan.choices[entry.file].layer = layer;
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Options come after the automatic choice and replace it without renumbering the other files.
    // There is no break, so the last option naming a file wins. The role stays as it was found.
    for (const LayerOverride& override : overrides) {
      if (override.file == files[i].name || baseName(override.file) == files[i].name) {
        plan.choices[i].layer = override.layer;
        plan.choices[i].source = LayerSource::option;
      }
    }
  }
  // Free user layers start above the highest one taken by an option, so an automatic choice can't
  // land on a layer the user picked.
  int nextUser = kFirstUserLayer;
  for (const LayerChoice& choice : plan.choices) {
    if (choice.layer >= kFirstUserLayer) nextUser = std::max(nextUser, choice.layer + 1);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    LayerChoice& choice = plan.choices[i];
    // Only Gerber files with something to draw need a layer; drill files without an option stay at
    // 0 and get no layer name.
    const bool drawn = files[i].survey.kind == FileKind::gerber && choice.role != Role::drills;
    if (choice.layer == 0 && drawn) {
      if (nextUser > kLastLayer) {
        plan.error = "the board has more files than EAGLE has user layers";
        return plan;
      }
      choice.layer = nextUser++;
    }
    if (choice.layer == 0) continue;
    choice.layerName = eagleLayerName(choice.layer);
    if (choice.layerName.empty()) choice.layerName = userLayerName(files[i].name);
  }
  return plan;
}

}  // namespace plotvex::exact
