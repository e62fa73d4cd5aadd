// A written file holds what the run wrote and nothing of the file it replaced;
// a file written after its old bytes keeps them.
#include "core/channels.h"

#include <gtest/gtest.h>

#include <string>

#include "../scratch_state.h"

namespace plotvex {
namespace {

// Writes files through one channel number and compares the bytes read back, once for replacing a
// file and once for adding to it. The fixture's helper opens, writes and closes in one call, so
// each check reads the file only after its channel is closed.
constexpr int kChannel = 3;

class ChannelFiles : public ScratchStateTest {
 protected:
  void write(const std::string& path, const std::string& text, bool append) {
    openForWriting(state, kChannel, path, append);
    // Empty text skips the output call, so those rounds show what opening and closing alone do to
    // the file.
    if (!text.empty()) channelOut(state, kChannel).text(text);
    closeChannel(state, kChannel);
  }
};

TEST_F(ChannelFiles, AFileWrittenAgainHoldsOnlyTheNewBytes) {
  struct Case {
    const char* name;
    std::string old;
    std::string written;
  };
  const std::string large(300'000, 'x');
  for (const Case& c : {Case{"shorter", "a longer file than the new one\r\n", "short\r\n"},
                        Case{"longer", "old\r\n", "a longer text than the old one\r\n"},
                        Case{"nothing written", "old\r\n", ""},
                        Case{"past the buffer", large, std::string(200'000, 'y')},
                        Case{"new file", "", "new\r\n"}}) {
    SCOPED_TRACE(c.name);
    // An empty old text means no file is there beforehand; the remove that ends each round keeps
    // that true.
    if (!c.old.empty()) writeFile("OUT.SCR", c.old);
    write("OUT.SCR", c.written, false);
    EXPECT_EQ(readFile("OUT.SCR"), c.written);
    std::filesystem::remove("OUT.SCR");
  }
}

TEST_F(ChannelFiles, AFileWrittenAfterItsOldBytesKeepsThem) {
  writeFile("NOTES.SCR", "first\r\n");
  write("NOTES.SCR", "", true);
  EXPECT_EQ(readFile("NOTES.SCR"), "first\r\n");
  write("NOTES.SCR", "second\r\n", true);
  EXPECT_EQ(readFile("NOTES.SCR"), "first\r\nsecond\r\n");
}

}  // namespace
}  // namespace plotvex
