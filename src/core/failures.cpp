// Failure numbers, their texts, and the throw points for failures, ends, stops and interrupts.
#include "core/failures.h"

#include <algorithm>

#include "platform/process.h"

namespace plotvex {

// The enumerator's value is the number the user sees, so the cast is the whole translation.
// Control never comes back, which is why toSingle and divideChecked need no else branch after it.
void raise(Failure failure) {
  throw RunTimeError{static_cast<std::int16_t>(failure)};
}

// For numbers that arrive as plain integers from the platform layer. The number is narrowed to 16
// bits, so it has to fit that range.
void raisePlatformFailure(int number) {
  throw RunTimeError{static_cast<std::int16_t>(number)};
}

void endProgram(bool exactModeReads) {
  throw ProgramEnd{false, {}, exactModeReads};
}

// The place is copied into the exception, because the caller's text may be gone once the stack has
// unwound to the catch.
void stopProgram(std::string_view place, bool exactModeReads) {
  throw ProgramEnd{true, std::string(place), exactModeReads};
}

// The status is read once, so the value tested is the value thrown. Zero means that no interrupt
// has arrived.
void stopIfInterrupted() {
  if (int status = platform::interruptStatus(); status != 0) throw Interrupted{status};
}

namespace {
constexpr std::string_view kUndefinedUser = "Undefined user function";
constexpr std::string_view kUnprintable = "Unprintable error";

// The index is the failure number, so the size is the highest number, 76, plus one. A slot without
// an assignment, such as 3 or 26, stays an empty view. A higher number needs a larger size here,
// in ErrorTexts and in its declaration.
constexpr std::array<std::string_view, 77> makeTexts() {
  std::array<std::string_view, 77> t{};
  t[2] = "Syntax error";
  t[4] = "Out of data";
  t[5] = "Illegal function call ***";
  t[6] = "Overflow";
  t[7] = "Out of memory";
  t[8] = "Undefined line";
  t[9] = "Subscript out of range";
  t[10] = "Duplicate definition";
  t[11] = "Division by zero";
  t[12] = "Illegal direct";
  t[13] = "type mismatch";
  t[14] = "Out of string space";
  t[15] = "String to long";
  t[16] = "String formula too complex";
  t[17] = "Can't continue";
  t[18] = kUndefinedUser;
  t[21] = kUnprintable;
  t[22] = "Missing operand";
  t[23] = "Line buffer overflow";
  t[24] = "Device timeout";
  t[25] = "Device fault";
  t[27] = "Out of paper";
  t[28] = kUnprintable;
  for (int n = 31; n <= 49; ++n) t[n] = kUndefinedUser;
  t[50] = "Field overflow";
  t[51] = "Internal error";
  t[52] = "Bad file number";
  t[53] = "File not found";
  t[54] = "Bad file mode";
  t[55] = "File already open";
  t[56] = kUnprintable;
  t[57] = "Device I/O error";
  t[58] = "File already exists";
  t[59] = kUndefinedUser;
  t[60] = kUndefinedUser;
  t[61] = "Disk full";
  t[62] = "Input past end";
  t[63] = "Bad record number";
  t[64] = "Bad file name";
  t[65] = kUnprintable;
  t[66] = "Direct statement in file";
  t[67] = "To many files";
  t[68] = "Device Unavailable";
  t[69] = "Communication buffer overflow";
  t[70] = "Disk write protected";
  t[71] = "Disk not ready";
  t[72] = "Disk media error";
  t[73] = "Not defined";
  t[74] = "Rename across disks";
  t[75] = "Path/file access error";
  t[76] = "Path not Found";
  return t;
}
}  // namespace

// The views point at string literals, so they stay valid for the whole run.
const std::array<std::string_view, 77> ErrorTexts = makeTexts();

bool isFileErrorNumber(int number) {
  // Numbers outside this list give false, among them 57 and 70. The comparison is made on plain
  // integers, so a number that has no Failure name, such as 54, can be asked about too.
  constexpr std::array kFileErrors{
      Failure::BadFileNumber,       Failure::FileNotFound, Failure::FileAlreadyOpen,
      Failure::FileAlreadyExists,   Failure::DiskFull,     Failure::BadRecordNumber,
      Failure::BadFileName,         Failure::DiskNotReady, Failure::DiskMediaError,
      Failure::PathFileAccessError, Failure::PathNotFound};
  return std::any_of(kFileErrors.begin(), kFileErrors.end(),
                     [number](Failure failure) { return numberOf(failure) == number; });
}

}  // namespace plotvex
