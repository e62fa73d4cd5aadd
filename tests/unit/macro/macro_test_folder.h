// A scratch folder made current for one macro test, with a state on a memory console.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/converter_state.h"
#include "platform/console.h"

namespace plotvex::testing {

class MacroTestFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept so that TearDown can go back. File names in the tests are relative and depend on the
    // folder made current below.
    previous_ = std::filesystem::current_path();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "plotvex-macro-XXXXXX").string();
    // mkdtemp creates the folder and replaces the six X characters in place, so it needs the
    // string's own buffer.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::current_path(folder_);
    state.console = &console;
  }

  void TearDown() override {
    // Files are closed and the folder is left before it is removed.
    closeAllChannels(state);
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  static void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }

  static std::string readFile(const std::string& name) {
    // Binary mode keeps CR LF as two bytes, so line ends can be compared exactly.
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Lines joined with CR LF, each ended by one.
  static std::string crlf(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) text.append(line).append("\r\n");
    return text;
  }

  // Declared before the state that points to it, so it is destroyed after it.
  platform::MemoryConsole console{""};
  ConverterState state;

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

}  // namespace plotvex::testing
