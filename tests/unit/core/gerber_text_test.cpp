// The line-end rule of the Gerber file and the shown view of a long block.
#include "core/gerber_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "core/converter_state.h"

namespace plotvex {
namespace {

// The bytes as the rule sees them: "T" text, "|" a line end, "-" a dropped LF.
std::string roles(std::string_view bytes) {
  ConverterState state;
  std::string seen;
  for (char c : bytes) {
    switch (lineRoleOf(state, static_cast<unsigned char>(c))) {
      case LineRole::Text:
        seen += 'T';
        break;
      case LineRole::LineEnd:
        seen += '|';
        break;
      case LineRole::PairedLineFeed:
        seen += '-';
        break;
    }
  }
  EXPECT_EQ(state.lineNumber, static_cast<float>(std::count(seen.begin(), seen.end(), '|')));
  return seen;
}

TEST(LineRole, CrLfAndLoneLfAndLoneCrEachEndOneLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"a\r\nb", "T|-T"},  // CR LF: one line end
      {"a\nb", "T|T"},     // a lone LF
      {"a\rb", "T|T"},     // a lone CR
      {"\n\r", "||"},      // LF CR is two line ends
      {"\r\r\n", "||-"},   // CR, then a CR LF pair
      {"\r*\n", "|T|"},    // a byte between CR and LF breaks the pair
      {"\r\n\n", "|-|"},   // an empty line after a pair
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(roles(bytes), expected) << bytes;
}

TEST(ShownBlock, OnlyABlockOverTheLimitIsCut) {
  const std::string longest(kLongestText, 'X');
  EXPECT_EQ(shownBlock(longest), longest);
  const std::string tooLong = "G04 " + std::string(kLongestText, 'Y');
  EXPECT_EQ(shownBlock(tooLong), "G04 " + std::string(76, 'Y') + "...");
}

}  // namespace
}  // namespace plotvex
