// Standard handles and console interrupts (Ctrl-C, Ctrl-Break, a closed window) on Windows.
#include <windows.h>

#include <atomic>

#include "platform/process.h"

namespace plotvex::platform {

namespace {

// The statuses a POSIX shell gives for SIGINT and SIGHUP.
constexpr int kInterruptStatus = 130;
constexpr int kHangUpStatus = 129;

// The console runs its handler on a thread of its own, which can reach
// nothing but a variable of the file: the run asks for it at its next
// block or typed line.
std::atomic<int> arrivedStatus{0};

BOOL WINAPI noteControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      arrivedStatus.store(kInterruptStatus);
      return TRUE;
    case CTRL_CLOSE_EVENT:
      // The process ends when this handler returns: wait here while the run
      // closes its files and exits (the system allows a few seconds).
      arrivedStatus.store(kHangUpStatus);
      Sleep(INFINITE);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void openClosedStandardStreams() {
  // The console reads and writes the standard handles themselves; files are
  // opened through the C runtime, whose descriptors never become them.
  for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) continue;
    HANDLE null =
        CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (null != INVALID_HANDLE_VALUE) SetStdHandle(which, null);
  }
}

void catchInterrupts() {
  SetConsoleCtrlHandler(noteControlEvent, TRUE);
}

int interruptStatus() {
  return arrivedStatus.load();
}

// The heap of the C runtime keeps and gives back freed memory by itself.
void keepFreedMemory() {}
void returnFreedMemory() {}

}  // namespace plotvex::platform
