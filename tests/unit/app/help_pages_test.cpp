// The help pages: line counts, padding, sample screens, colours, the way back to the banner.
#include "app/help_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/driver.h"
#include "core/converter_state.h"
#include "platform/console.h"

namespace plotvex {
namespace {

// Screen columns of a UTF-8 line: "│" counts as one.
std::size_t columns(std::string_view line) {
  std::size_t n = 0;
  for (char c : line)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1)
    lines.emplace_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "the screen ends inside a line";
  return lines;
}

// Each page's prompt as it stands on the screen: the prompt text and the
// line end written after the typed line.
const char* const kPrompts[] = {"Enter for next \n", "Enter for next\n", "Enter for next\n \n",
                                "Enter for next\n",  "Enter for next\n", "Enter for next\n"};

// Cuts the screen of showHelpPages into its six pages at the prompts.
std::vector<std::vector<std::string>> pagesOf(std::string_view screen) {
  std::vector<std::vector<std::string>> pages;
  std::size_t from = 0;
  for (std::string_view prompt : kPrompts) {
    std::size_t at = screen.find(prompt, from);
    while (at != std::string_view::npos && at != 0 && screen[at - 1] != '\n')
      at = screen.find(prompt, at + 1);
    if (at == std::string_view::npos) {
      ADD_FAILURE() << "prompt " << pages.size() + 1 << " missing";
      return pages;
    }
    pages.push_back(linesOf(screen.substr(from, at - from)));
    from = at + prompt.size();
  }
  EXPECT_EQ(screen.substr(from), " \n") << "after the last page";
  return pages;
}

std::string helpScreen(std::string typed) {
  platform::MemoryConsole console(std::move(typed));
  ConverterState state;
  state.console = &console;
  showHelpPages(state);
  return console.screen();
}

const std::string kBlanks80(80, ' ');

// The text of the pages is pinned byte for byte by the end-to-end case
// help-pages; these tests say which rule of the layout a difference breaks.
TEST(HelpPages, EachPageHasItsLinesAndPadding) {
  auto pages = pagesOf(helpScreen("\n\n\n\n\n\n"));
  ASSERT_EQ(pages.size(), 6u);
  const std::size_t counts[] = {22, 14, 40, 18, 10, 27};
  for (std::size_t p = 0; p < 6; ++p) EXPECT_EQ(pages[p].size(), counts[p]) << "page " << p + 1;

  // Pages 1 and 2 are one white block of full-width lines, page 5 only its first four.
  for (std::size_t p : {0u, 1u})
    for (std::size_t i = 0; i < pages[p].size(); ++i)
      EXPECT_EQ(columns(pages[p][i]), 80u) << "page " << p + 1 << " line " << i + 1;
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(columns(pages[4][i]), 80u) << "page 5 line " << i + 1;

  // Pages 3, 4, 6 are not padded: no line ends in a blank after its text,
  // and an empty line is one blank, with the stated exceptions.
  struct Exception {
    std::size_t page, line;
    std::string text;
  };
  const Exception exceptions[] = {{3, 1, kBlanks80},
                                  {4, 6, "  "},
                                  {6, 1, std::string(74, ' ')},
                                  {3, 27, "C:\\temp\\in3.SCR "},
                                  {6, 24, "C:\\temp\\in3.SCR "}};
  for (std::size_t p : {2u, 3u, 5u}) {
    for (std::size_t i = 0; i < pages[p].size(); ++i) {
      const std::string& line = pages[p][i];
      bool excepted = false;
      for (const Exception& e : exceptions) {
        if (e.page == p + 1 && e.line == i + 1) {
          EXPECT_EQ(line, e.text) << "page " << p + 1 << " line " << i + 1;
          excepted = true;
        }
      }
      if (excepted) continue;
      EXPECT_FALSE(line.empty()) << "page " << p + 1 << " line " << i + 1;
      if (line.size() > 1) {
        EXPECT_NE(line.back(), ' ') << "page " << p + 1 << " line " << i + 1;
      }
    }
  }

  for (const auto& page : pages)
    for (const std::string& line : page) EXPECT_LE(columns(line), 80u) << line;
}

TEST(HelpPages, SampleScreensShowTheRun) {
  auto pages = pagesOf(helpScreen("\n\n\n\n\n\n"));
  ASSERT_EQ(pages.size(), 6u);
  auto has = [](const std::vector<std::string>& page, std::string_view line) {
    for (const std::string& l : page)
      if (l == line) return true;
    return false;
  };
  for (std::size_t p : {2u, 5u}) {
    EXPECT_TRUE(has(pages[p], "Path\\Name Gerber-Datei  / Gerber file          =C:\\temp\\in3.bs"));
    EXPECT_TRUE(has(pages[p],
                    "Layer fuer Fahrblenden (Leiterbahnen) \u2502 Layer for Draw (Wire)     #=1"));
    EXPECT_TRUE(has(
        pages[p], "Layer fuer Blitzblenden (Pad/Via)     \u2502 Layer for Flash (Pad/Via) #=101"));
    EXPECT_TRUE(has(pages[p], "End Gerber-Programm"));
    EXPECT_TRUE(has(pages[p], "press any key"));
  }
  EXPECT_TRUE(has(pages[2], "Format Gerber RS274"));
  EXPECT_FALSE(has(pages[5], "Format Gerber RS274"));
  EXPECT_TRUE(
      has(pages[5], "Dateinamen muessen im Format 8.3 angegeben werden. File name in 8.3 format."));
}

TEST(HelpPages, ClosedInputStillTurnsEveryPage) {
  std::string closed = helpScreen("");
  EXPECT_EQ(closed, helpScreen("\n\n\n\n\n\n"));
  EXPECT_EQ(pagesOf(closed).size(), 6u);
  // Typed text only turns the page; the line end after it is all that shows.
  EXPECT_EQ(helpScreen("x\nH\n\n123\nDIR\n\n"), closed);
}

// Writes colour changes and clears into the screen text as "[fg/bg]" and "[clear]".
class ColourRecorder final : public platform::Console {
 public:
  void write(std::string_view text) override { screen.append(text); }
  void setColour(int fg, int bg) override {
    screen += "[" + std::to_string(fg) + "/" + std::to_string(bg) + "]";
  }
  void clear() override { screen += "[clear]"; }
  bool readLine(std::string&) override {
    screen += "\n";
    return true;
  }
  void waitKey() override {}
  void tone(int, int) override {}
  platform::LocalTime now() override { return {}; }
  void pause(int) override {}
  std::int64_t milliseconds() override { return 0; }
  void showProgress(std::string_view) override {}
  void flush() override {}
  std::string screen;
};

TEST(HelpPages, PagesInBlackOnWhitePromptsInWhiteOnBlack) {
  ColourRecorder console;
  ConverterState state;
  state.console = &console;
  showHelpPages(state);
  const std::string& screen = console.screen;
  EXPECT_TRUE(screen.starts_with("[clear][0/7] An Stelle der")) << screen.substr(0, 40);
  EXPECT_NE(screen.find("\n[7/0]Enter for next \n[0/7] Beachten Sie"), std::string::npos);
  EXPECT_NE(screen.find("\n[7/0]Enter for next\n \n[0/7] In order"), std::string::npos);
  EXPECT_TRUE(screen.ends_with("_\n[7/0]Enter for next\n[0/7] \n"));
  // Six prompts, each between its two colour changes, and no other colour.
  std::size_t changes = 0;
  for (std::size_t at = screen.find('['); at != std::string::npos; at = screen.find('[', at + 1))
    ++changes;
  EXPECT_EQ(changes, 1u + 1u + 6u * 2u);
}

TEST(HelpPages, DriverShowsTheBannerAgainAfterThePages) {
  platform::MemoryConsole console("H\n\n\n\n\n\n\n");
  EXPECT_EQ(runPlotvex({}, console), 1);
  const std::string& screen = console.screen();
  const std::string banner = "PLOTVEX.EXE erzeugt aus GERBER_RS274X-Dateien ein Eagle-Script.\n";
  const std::string fileNamePrompt = "Path\\Name Gerber-Datei  / Gerber file          =";
  std::size_t first = screen.find(banner);
  std::size_t pagesEnd = screen.find("Enter for next\n \n");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(pagesEnd, std::string::npos);
  EXPECT_LT(first, pagesEnd);
  std::size_t second = screen.find(banner, pagesEnd);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(screen.find(banner, second + 1), std::string::npos);
  // Six pages lie between the two banners, each turned by its Enter.
  std::size_t helpStart = screen.find(fileNamePrompt + "\n", first);
  ASSERT_NE(helpStart, std::string::npos);
  helpStart += fileNamePrompt.size() + 1;
  EXPECT_EQ(screen.substr(helpStart, second - helpStart), helpScreen("\n\n\n\n\n\n"));
  // At the end of input the second file-name prompt ends the program, its line ended.
  EXPECT_TRUE(screen.ends_with(fileNamePrompt + "\n"));
}

}  // namespace
}  // namespace plotvex
