// Standard streams and interrupt signals on POSIX systems.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/process.h"

namespace plotvex::platform {

namespace {

// The shell's status for a program ended by a signal.
constexpr int kSignalStatusBase = 128;

// A signal handler can reach nothing but a variable of the file, and may
// only store to it: the run asks for it at its next block or typed line.
std::atomic<int> arrivedSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void noteSignal(int signal) {
  arrivedSignal.store(signal, std::memory_order_relaxed);
}

}  // namespace

void openClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is fd itself, since the lower ones are open by now.
    int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

void catchInterrupts() {
  // A screen piped into a program that stops reading ("plotvex BOARD.GBR
  // 1 16 | head -1") must not end the run with the script half written:
  // the screen's writes then fail and are dropped, and the files are whole.
  ::signal(SIGPIPE, SIG_IGN);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read waiting for a typed line returns, so the run can end.
    action.sa_flags = 0;
    ::sigaction(signal, &action, nullptr);
  }
}

int interruptStatus() {
  int signal = arrivedSignal.load(std::memory_order_relaxed);
  return signal == 0 ? 0 : kSignalStatusBase + signal;
}

#if defined(__GLIBC__)
// glibc's own first bound for blocks mapped apart.
constexpr int kMappedBlockBytes = 128 * 1024;
// The largest bound glibc takes for them on a 64-bit system.
constexpr int kHeapBlockBytes = 32 * 1024 * 1024;
// Free memory at the top of the heap that it keeps rather than hands back.
constexpr int kKeptTopBytes = 256 * 1024 * 1024;
// What the heap grows by at least each time it grows: address space only,
// until a page of it is first written.
constexpr int kHeapReserveBytes = 64 * 1024 * 1024;
// A block larger than what the heap holds free when the program starts, so
// that taking it grows the heap by the reserve.
constexpr std::size_t kGrowingBlockBytes = 1024 * 1024;
// The size of a large page of the system (x86-64, AArch64).
constexpr std::uintptr_t kLargePageBytes = 2 * 1024 * 1024;
#endif

void keepFreedMemory() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kHeapBlockBytes);
  mallopt(M_TRIM_THRESHOLD, kKeptTopBytes);
  mallopt(M_TOP_PAD, kHeapReserveBytes);
  // The heap's reserve, taken now, in large pages where the system gives
  // them on request: a fault then brings in 2 MiB, not 4 KiB. Where the heap
  // is not the program's break (a sanitizer's own), nothing is asked.
  void* volatile block = std::malloc(kGrowingBlockBytes);
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const auto low = (start + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
  const auto high = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(kLargePageBytes - 1);
  if (block != nullptr && start < high && high - start <= kGrowingBlockBytes + kHeapReserveBytes &&
      low < high) {
    madvise(reinterpret_cast<void*>(low), high - low, MADV_HUGEPAGE);
  }
  std::free(block);
#endif
}

void returnFreedMemory() {
#if defined(__GLIBC__)
  // Blocks this large or larger are mapped apart and unmapped when freed,
  // whatever was freed before (glibc would raise the bound as large blocks
  // are freed and then keep later ones, scattered, in its heap).
  mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
  malloc_trim(0);
#endif
}

}  // namespace plotvex::platform
