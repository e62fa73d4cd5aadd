// The picture of a script: units, layers as groups, arcs, rotated
// rectangles, vias and holes, measured first and drawn second.
#include "exact/preview/svg_preview.h"

#include <gtest/gtest.h>

#include <string>

namespace plotvex::exact {
namespace {

std::string pictureOf(const std::string& script, std::size_t piece, PictureBox* measured) {
  ScriptPicture measuring({}, {});
  for (std::size_t at = 0; at < script.size(); at += piece)
    measuring.feed(script.substr(at, piece));
  measuring.finish();
  if (measured) *measured = measuring.box();
  std::string svg;
  ScriptPicture drawing([&svg](std::string_view text) { svg.append(text); }, measuring.box());
  for (std::size_t at = 0; at < script.size(); at += piece) drawing.feed(script.substr(at, piece));
  drawing.finish();
  return svg;
}

TEST(SvgPreview, DrawsWhatTheScriptDraws) {
  const std::string script =
      "# a comment; with a semicolon\r\nLAYER 100 notes;\r\nGRID Mil 50 ON;\r\n"
      "CHANGE LAYER  1 ;\r\nWIRE 'GND' 10 ROUND (0 0) +90 (1000 1000);\r\n"
      "CHANGE LAYER 21;\r\nRECT R45 (0 0) (100 200);\r\nGRID MM;\r\nCHANGE DRILL 0.4;\r\n"
      "VIA (1 2);\r\nCHANGE DRILL 3;\r\nHOLE (5 5);\r\nCHANGE LAYER 16;\r\n"
      "POLYGON 'it''s' 0.01 (0 0) (2 0)\r\n (2 2) (0 0);\r\nCIRCLE 0.2 (10 10) (11 10);\r\n";
  for (const std::size_t piece : {1u, 5u, 1000u}) {
    PictureBox box;
    const std::string svg = pictureOf(script, piece, &box);
    EXPECT_NE(svg.find("<g id=\"layer-1\""), std::string::npos) << piece;
    // 1000 mil is 25.4 mm; a quarter turn counter-clockwise of radius 25.4.
    EXPECT_NE(svg.find("M0 0 A25.4 25.4 0 0 1 25.4 25.4"), std::string::npos) << svg;
    EXPECT_NE(svg.find("stroke-width=\"0.254\""), std::string::npos);
    EXPECT_NE(svg.find("rotate(45 1.27 2.54)"), std::string::npos);
    EXPECT_NE(svg.find("<g id=\"layer-18\""), std::string::npos);
    EXPECT_NE(svg.find("cx=\"1\" cy=\"2\" r=\"0.3\""), std::string::npos);
    EXPECT_NE(svg.find("<g id=\"layer-45\""), std::string::npos);
    EXPECT_NE(svg.find("r=\"1.5\" fill=\"none\""), std::string::npos);
    EXPECT_NE(svg.find("M0 0 L2 0 L2 2 L0 0 Z"), std::string::npos);
    EXPECT_NE(svg.find("r=\"1\" fill=\"none\" stroke-width=\"0.2\""), std::string::npos);
    EXPECT_EQ(svg.find("notes"), std::string::npos);
    EXPECT_NE(svg.rfind("</svg>\n"), std::string::npos);
    // The arc's circle reaches 25.4 mm beyond its chord's middle, the ring
    // 11.1 mm to the right.
    EXPECT_FALSE(box.empty);
    EXPECT_NEAR(box.right, 12.7 + 25.4 + 0.127, 1e-9);
  }
}

TEST(SvgPreview, AnEmptyScriptIsAnEmptyPicture) {
  const std::string svg = pictureOf("SET UNDO_LOG OFF;\r\nWINDOW FIT;\r\n", 7, nullptr);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_EQ(svg.find("<g id="), std::string::npos);
  EXPECT_EQ(pictureOf("WIRE 10 (1 2", 3, nullptr).find("<path"), std::string::npos);
}

TEST(SvgPreview, APointOnTheOneBeforeItEndsTheCommandAsInTheEditor) {
  const std::string svg = pictureOf(
      "GRID MM;\r\nCHANGE LAYER 46;\r\nWIRE 1.5 (3 4) (3 4);\r\n"
      "WIRE 0.2 (0 0) (1 0) (1 0) (1 1);\r\nPOLYGON 0.01 (5 5) (6 5) (6 5) (6 6) (5 5);\r\n",
      4, nullptr);
  // The wire from a point to itself draws nothing; the others end where a
  // point repeats.
  EXPECT_EQ(svg.find("M3 4"), std::string::npos) << svg;
  EXPECT_NE(svg.find("d=\"M0 0 L1 0\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("d=\"M5 5 L6 5 Z\""), std::string::npos) << svg;
}

}  // namespace
}  // namespace plotvex::exact
