// The process around a run: its standard streams at the start, and the interrupts that end it.
#pragma once

namespace plotvex::platform {

// Opens the null device on every standard stream that is closed when the
// program starts ("plotvex BOARD.GBR <&-"), so that no file opened later
// takes its place: the Gerber file must never become standard input.
void openClosedStandardStreams();

// From now on an interrupt (SIGINT, SIGTERM, SIGHUP; Ctrl-C, Ctrl-Break or
// closing the window of a Windows console) only notes itself; the run ends
// at the next point that asks interruptStatus. Interrupts that were ignored
// when the program started (nohup) stay ignored.
void catchInterrupts();

// The exit status of the interrupt that has arrived: 130 for SIGINT and
// Ctrl-C, 143 for SIGTERM, 129 for SIGHUP and a closed console; 0 when none has.
int interruptStatus();

// Lets the C library keep what the program frees for its next blocks, large
// ones included (glibc: blocks up to 32 MiB come from its heap, and the heap
// shrinks only when asked), and asks for the heap in large pages where the
// system gives them on request. A conversion then takes fresh pages from the
// system only as its peak grows, and 2 MiB at a time: on a copper pour the
// system's first touch of each 4 KiB page was a sixth of the run (wingman's
// main-F_Cu.gbr: 2,769 page faults, now about 400). Elsewhere it does nothing.
void keepFreedMemory();

// Gives the memory the program has freed back to the system, where the C
// library keeps it for later (glibc: malloc_trim), and from now on maps large
// blocks apart so that freeing one gives it back at once: a run of many files
// then holds at its peak about what its largest file needs, not that and what
// the files before it left scattered. Elsewhere it does nothing.
void returnFreedMemory();

}  // namespace plotvex::platform
