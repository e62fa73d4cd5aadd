// Run-time failures with a number, and the ends, stops and interrupts that leave a run early.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace plotvex {

// A failure with a number: thrown where an operation fails, caught only by the
// driver, which hands the number to the error handler.
struct RunTimeError {
  std::int16_t number;
};

[[noreturn]] void raise(int number);

// The program leaves a conversion early. An end is orderly after its message;
// a stop also shows "STOP in <place>". Both exit with status 1 after every
// open file has been flushed and closed.
struct ProgramEnd {
  bool isStop = false;
  std::string place;
};

[[noreturn]] void endProgram();
[[noreturn]] void stopProgram(std::string_view place);

// An interrupt (Ctrl-C, SIGTERM, SIGHUP) ends the run like a failure: every
// file written so far is flushed and closed, the macro files are deleted,
// and the program exits with status (130 for Ctrl-C).
struct Interrupted {
  int status;
};

// Throws Interrupted when an interrupt has arrived: asked before each block
// and each refill of an input, and after each typed line or key.
void stopIfInterrupted();

// The 77 failure texts by number ("" for numbers that are never shown).
extern const std::array<std::string_view, 77> ErrorTexts;

// Failures on files: the handler shows the file's name rather than the block.
bool isFileErrorNumber(int number);

}  // namespace plotvex
