/*
 * Checks that a survey of Gerber bytes, fed piece by piece, tells whether the file may draw clear
 * shapes.
 */
#include "exact/gerber/clear_survey.h"

#include <gtest/gtest.h>

#include <string>

namespace plotvex::exact {
namespace {

bool surveyed(const std::string& text, std::size_t pieceSize) {
  ClearSurvey survey;
  for (std::size_t at = 0; at < text.size(); at += pieceSize) {
    survey.feed(std::string_view(text).substr(at, pieceSize));
  }
  return survey.mayHaveClearShapes();
}

TEST(ClearSurvey, FindsTheWordsThatDrawClearInAnyCaseAndAcrossPieces) {
  struct Case {
    std::string text;
    bool clear;
  };
  // LPC, IPNEG and KO as commands count; KO inside a G04 comment and an LP cut off by the end do
  // not.
  const Case cases[] = {
      {"%FSLAX24Y24*%\n%LPD*%\nX0Y0D03*\nM02*\n", false},
      {"%FSLAX24Y24*%\n%LPC*%\nX0Y0D03*\nM02*\n", true},
      {"%fslax24y24*%\n%lpc*%\nx0y0d03*\n", true},
      {"%IPPOS*%\n%IPNEG*%\n", true},
      {"%ipneg*%", true},
      {"%KOCX0Y0I1J1*%", true},
      {"G04 KO*\n%LPD*%", false},
      {"LP", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // The small sizes split the words between pieces; 4096 feeds each text whole.
    for (std::size_t piece : {1u, 2u, 3u, 7u, 4096u}) {
      EXPECT_EQ(surveyed(c.text, piece), c.clear) << c.text << " in pieces of " << piece;
    }
  }
}

}  // namespace
}  // namespace plotvex::exact
