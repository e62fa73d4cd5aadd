// The reader over every real Gerber file beside the repository: none fails, valid ones warn of
// nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "exact/gerber/gerber_reader.h"

namespace plotvex::exact {
namespace {

namespace fs = std::filesystem;

// The fixtures stand beside the repository: /work/shared/fixtures for the
// worktree /work/<tree>. PLOTVEX_FIXTURE_ROOT names another place.
fs::path fixtureRoot() {
  if (const char* root = std::getenv("PLOTVEX_FIXTURE_ROOT")) return root;
  return fs::path(__FILE__).parent_path() / ".." / ".." / ".." / ".." / "shared" / "fixtures";
}

// The files that are not quite valid Gerber, each with the warnings it
// gets and why. Every other file must read without a warning.
const std::map<std::string, std::pair<std::uint64_t, const char*>> notQuiteValid{
    {"real/gerbv/test/inputs/test-image-justify-1.gbx", {1, "%IJ needs the whole image"}},
    {"real/gerbv/example/am-test/am-test.gbx", {1, "an outline that does not close"}},
    {"real/gerbv/example/ekf2/l0.grb", {2, "a rectangle of one size, a number with two points"}},
    {"real/gerbv/example/polarity/6_vbat.gbr", {1, "\"%ADD181C,.031*X.015%\""}},
    {"real/gerbv/example/exposure/example.grb", {1, "\"%ADD14C,0.1X*%\""}},
    {"real/gerbonara/zuken-emulated/Gerber/Resist-B.fph", {1, "no M02"}},
    {"real/gerbonara/zuken-emulated/Gerber/Conductive-1.fph", {1, "no M02"}},
    {"real/gerbonara/zuken-emulated/Gerber/Symbol-A.fph", {1, "no M02"}},
    {"real/gerbonara/zuken-emulated/Gerber/Symbol-B.fph", {1, "no M02"}},
    {"real/tracespace/gerbers/regions/region-with-lines.gbr", {1, "a region left open"}},
    {"real/gerbv/doc/example-code/example2-input.gbx",
     {2, "two arcs whose centres are not equally far from their ends"}},
    {"modern/simplefoc+Arduino-SimpleFOCShield/Gerber/Gerber_TopLayer.GTL",
     {1, "regions left open"}},
    {"modern/simplefoc+Arduino-SimpleFOCShield/Gerber/Gerber_BottomLayer.GBL",
     {1, "regions left open"}},
    {"modern/simplefoc+Arduino-SimpleFOCShield/Gerber/Gerber_TopPasteMaskLayer.GTP",
     {1, "regions left open"}},
    {"modern/simplefoc+Arduino-SimpleFOCShield/Gerber/Gerber_TopSilkscreenLayer.GTO",
     {1, "regions left open"}},
};

bool isGerberFile(const fs::path& path) {
  const std::string name = path.filename().string();
  return name != "README.md" && name != "expected.tsv" && name != "MANIFEST.tsv";
}

TEST(ReaderFixtures, ReadsEveryRealFileToTheEnd) {
  const fs::path root = fixtureRoot();
  if (!fs::is_directory(root / "real") || !fs::is_directory(root / "modern")) {
    GTEST_SKIP() << "no fixtures at " << root;
  }
  std::size_t files = 0;
  for (const char* folder : {"real", "modern"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || !isGerberFile(entry.path())) continue;
      const std::string name = fs::relative(entry.path(), root).generic_string();
      SCOPED_TRACE(name);
      ++files;
      std::string warnings;
      std::uint64_t objects = 0;
      Sink sink;
      sink.object = [&objects](const Object&) { ++objects; };
      sink.warning = [&warnings](std::uint64_t line, std::string_view message) {
        warnings += "  " + std::to_string(line) + ": " + std::string(message) + "\n";
      };
      GerberReader reader(sink);
      std::ifstream in(entry.path(), std::ios::binary);
      std::vector<char> piece(4093);
      while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
        reader.feed(std::string_view(piece.data(), static_cast<std::size_t>(in.gcount())));
      }
      reader.finish();
      EXPECT_EQ(reader.counts().objects, objects);
      const auto known = notQuiteValid.find(name);
      const std::uint64_t expected = known == notQuiteValid.end() ? 0 : known->second.first;
      EXPECT_EQ(reader.counts().warnings, expected) << warnings;
    }
  }
  EXPECT_GT(files, 0u);
}

}  // namespace
}  // namespace plotvex::exact
