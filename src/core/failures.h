// Run-time failures with a number, and the ends, stops and interrupts that leave a run early.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace plotvex {

// The failures the converter raises itself, by the numbers it shows for them
// (" 9 Subscript out of range"). The platform layer maps system errors to
// numbers of the same list (53, 57, 61, 64, 70, 75, 76).
enum class Failure : std::int16_t {
  IllegalFunctionCall = 5,  // a cut before the first character or of negative length
  Overflow = 6,
  OutOfMemory = 7,
  SubscriptOutOfRange = 9,  // a D-code or shape index outside its table
  DivisionByZero = 11,
  OutOfStringSpace = 14,  // a block or field longer than 65535 characters
  InternalError = 51,
  BadFileNumber = 52,  // a channel that is not open the way it is used
  FileNotFound = 53,
  FileAlreadyOpen = 55,
  DeviceIoError = 57,
  FileAlreadyExists = 58,
  DiskFull = 61,
  InputPastEnd = 62,
  BadRecordNumber = 63,
  BadFileName = 64,
  DiskWriteProtected = 70,
  DiskNotReady = 71,
  DiskMediaError = 72,
  PathFileAccessError = 75,
  PathNotFound = 76,
};

// A failure with a number: thrown where an operation fails, caught only by the
// driver, which hands the number to the error handler.
struct RunTimeError {
  std::int16_t number;
};

constexpr int numberOf(Failure failure) {
  return static_cast<int>(failure);
}

[[noreturn]] void raise(Failure failure);
// A failure number a platform call returned.
[[noreturn]] void raisePlatformFailure(int number);

// The program leaves a conversion early. An end is orderly after its message;
// a stop also shows "STOP in <place>". Both exit with status 1 after every
// open file has been flushed and closed.
// exactModeReads marks an end on something that exact mode reads (an
// unknown parameter block, a polygon aperture, a refused macro primitive):
// the driver then names the option on the screen.
struct ProgramEnd {
  bool isStop = false;
  std::string place;
  bool exactModeReads = false;
};

inline constexpr bool kExactModeReads = true;

[[noreturn]] void endProgram(bool exactModeReads = false);
[[noreturn]] void stopProgram(std::string_view place, bool exactModeReads = false);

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
