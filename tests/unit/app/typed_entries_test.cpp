// The typed entries and the layer names: which typed text is taken, and as what.
#include "app/typed_entries.h"

#include <gtest/gtest.h>

#include <string>

#include "app/output_names.h"

namespace plotvex {
namespace {

// Tables of typed text run through typedFileName and typedLayer, which return whether the text is
// taken and hand the result back through their second argument. That result is compared only when
// the entry is taken, so the name or value in a refused row is a filler. The remaining tests
// compare layerName and upper with literal strings.
struct TypedName {
  const char* typed;
  bool taken;
  const char* name;
};

TEST(TypedFileName, BlanksGoQuotesMayHoldACommaACommaOutsideIsRefused) {
  const TypedName rows[] = {
      {"BOARD.GBR", true, "BOARD.GBR"},
      {"  BOARD.GBR  ", true, "BOARD.GBR"},
      {"my board.gbr", true, "my board.gbr"},
      {"\"my, board.gbr\"", true, "my, board.gbr"},
      {" \"quoted\"  ", true, "quoted"},
      {"\"never closed", true, "never closed"},
      {"\"closed\" then text", false, ""},
      {"a,b", false, ""},
      {"", true, ""},
      {"   ", true, ""},
  };
  for (const TypedName& row : rows) {
    std::string name;
    EXPECT_EQ(typedFileName(row.typed, name), row.taken) << row.typed;
    if (row.taken) {
      EXPECT_EQ(name, row.name) << row.typed;
    }
  }
}

struct TypedLayerRow {
  const char* typed;
  bool taken;
  double value;
};

TEST(TypedLayer, AWholeNumberRoundedOrNothingElse) {
  const TypedLayerRow rows[] = {
      {"16", true, 16},  {" 16 ", true, 16}, {"", true, 0},      {"  ", true, 0},
      {"2.5", true, 2},  {"3.5", true, 4},   {"300", true, 300}, {"-5", true, -5},
      {"16x", false, 0}, {"1,5", false, 0},  {"x", false, 0},    {"1 6", true, 16},
  };
  for (const TypedLayerRow& row : rows) {
    // No row expects -1, so an accepted entry that stores nothing fails the comparison.
    double value = -1;
    EXPECT_EQ(typedLayer(row.typed, value), row.taken) << row.typed;
    if (row.taken) {
      EXPECT_EQ(value, row.value) << row.typed;
    }
  }
}

TEST(LayerName, ExtensionAndNumberWithNothingThatEndsTheCommand) {
  EXPECT_EQ(layerName("GBR", 101), "GBR101");
  EXPECT_EQ(layerName("", 1), "1");
  EXPECT_EQ(layerName("G B;'", 5), "G_B__5");
  // Replacement goes byte by byte: the two bytes of "é" give two underscores.
  EXPECT_EQ(layerName("g\tb\x7F\xC3\xA9", 16), "g_b___16");
  EXPECT_EQ(layerName("GTL", -3), "GTL3");
}

TEST(Upper, OnlyTheLettersAToZ) {
  EXPECT_EQ(upper("dir *.gbr"), "DIR *.GBR");
  EXPECT_EQ(upper("t-# s-1 \xC3\xA9"), "T-# S-1 \xC3\xA9");
}

}  // namespace
}  // namespace plotvex
