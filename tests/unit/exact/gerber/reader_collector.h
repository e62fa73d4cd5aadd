// A sink that keeps everything the exact-mode reader sends, for the reader's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "exact/gerber/gerber_reader.h"
#include "exact/shapes/objects.h"

namespace plotvex::exact::reader_test {

struct Warning {
  std::uint64_t line = 0;
  std::string message;
};

struct Collected {
  std::vector<Object> objects;
  std::vector<Unit> units;
  std::vector<std::string> comments;
  std::vector<ApertureInfo> apertures;
  // The nets in the order the reader named them: the id and the name.
  std::vector<std::pair<NetId, std::string>> nets;
  std::vector<Warning> warnings;
  ReaderCounts counts;
  bool ended = false;

  std::string warningText() const {
    std::string text;
    for (const Warning& w : warnings) text += std::to_string(w.line) + ": " + w.message + "\n";
    return text;
  }
};

inline Sink collectingSink(Collected& into) {
  Sink sink;
  sink.object = [&into](const Object& object) { into.objects.push_back(object); };
  sink.unit = [&into](Unit unit) { into.units.push_back(unit); };
  sink.comment = [&into](std::string_view text) { into.comments.emplace_back(text); };
  sink.aperture = [&into](const ApertureInfo& info) { into.apertures.push_back(info); };
  sink.net = [&into](NetId id, std::string_view name) { into.nets.emplace_back(id, name); };
  sink.warning = [&into](std::uint64_t line, std::string_view message) {
    into.warnings.push_back({line, std::string(message)});
  };
  return sink;
}

// Reads the Gerber text, fed in pieces of `piece` bytes (0: all at once).
inline Collected readGerber(std::string_view text, std::size_t piece = 0) {
  Collected collected;
  GerberReader reader(collectingSink(collected));
  if (piece == 0) piece = text.size() + 1;
  for (std::size_t at = 0; at < text.size(); at += piece) reader.feed(text.substr(at, piece));
  reader.finish();
  collected.counts = reader.counts();
  collected.ended = reader.ended();
  return collected;
}

// The same text with a millimetre 3.3 header and an M02 after it.
inline std::string metric(std::string_view body) {
  return "%FSLAX33Y33*%\n%MOMM*%\n" + std::string(body) + "\nM02*\n";
}

// Reads text that must give no warning.
inline Collected readValid(std::string_view text) {
  Collected collected = readGerber(text);
  EXPECT_TRUE(collected.warnings.empty()) << collected.warningText();
  return collected;
}

constexpr double closeEnough = 1e-9;

// The shape of the object, which the test expects to be a T.
template <class T>
const T& shapeOf(const Object& object) {
  static const T none{};
  const T* shape = std::get_if<T>(&object.shape);
  EXPECT_TRUE(shape) << "the object of line " << object.line << " holds shape "
                     << object.shape.index();
  return shape ? *shape : none;
}

// Where a flashed shape stands.
inline Point centreOf(const Object& object) {
  return std::visit(
      [](const auto& shape) -> Point {
        using T = std::decay_t<decltype(shape)>;
        if constexpr (std::is_same_v<T, Area>) {
          return shape.contours.empty() ? Point{} : shape.contours[0].start;
        } else if constexpr (std::is_same_v<T, Stroke>) {
          return shape.path.start;
        } else {
          return shape.centre;
        }
      },
      object.shape);
}

inline void expectPoint(Point actual, Point expected, double tolerance = closeEnough) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x of (" << actual.x << " " << actual.y << ")";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y of (" << actual.x << " " << actual.y << ")";
}

}  // namespace plotvex::exact::reader_test
