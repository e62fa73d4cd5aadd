// The reader over every Gerber file of the real-file corpus: none fails, valid ones warn of
// nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "exact/gerber/gerber_reader.h"

namespace plotvex::exact {
namespace {

namespace fs = std::filesystem;

// The real-file corpus stays outside the repository: the folder CMake was
// given as PLOTVEX_CORPUS, or the one the environment variable of that name
// names when the test runs.
fs::path corpusRoot() {
  if (const char* root = std::getenv("PLOTVEX_CORPUS")) return root;
  return PLOTVEX_CORPUS;
}

// The Gerber files of one corpus folder, as its table lists them: the first
// column of every line after the heading. The folders hold other files too
// (drill and job files, listed in tables of their own).
std::vector<std::string> listedFiles(const fs::path& table) {
  std::ifstream in(table);
  std::vector<std::string> paths;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    const std::string path = line.substr(0, line.find('\t'));
    if (!path.empty()) paths.push_back(path);
  }
  return paths;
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

TEST(ReaderFixtures, ReadsEveryRealFileToTheEnd) {
  const fs::path root = corpusRoot();
  const fs::path realTable = root / "real" / "expected.tsv";
  const fs::path modernTable = root / "modern" / "MANIFEST.tsv";
  if (!fs::is_regular_file(realTable) || !fs::is_regular_file(modernTable)) {
    GTEST_SKIP() << "no folder " << root.string() << " holding real/ and modern/";
  }
  std::size_t files = 0;
  for (const auto& [folder, table] :
       {std::pair{"real", realTable}, std::pair{"modern", modernTable}}) {
    for (const std::string& listed : listedFiles(table)) {
      const fs::path path = root / folder / listed;
      const std::string name = std::string(folder) + "/" + listed;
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
      std::ifstream in(path, std::ios::binary);
      ASSERT_TRUE(in) << "cannot open " << path;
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
