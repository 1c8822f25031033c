// The temporary file goes with a process that a signal ends: on POSIX every
// signal from outside whose default action ends the process (SIGINT,
// SIGTERM, SIGHUP, SIGPIPE from a reader of standard output that went away,
// SIGQUIT, SIGABRT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF,
// on Linux SIGIO, SIGPWR and SIGSTKFLT, and the real-time signals), with SIGXFSZ
// ignored so that a file too large is a failed write; on Windows Ctrl+C,
// Ctrl+Break and the console closing. A process has at most one such file
// at a time.
#pragma once

#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

// Starts watching the interrupts; later calls do nothing.
void watchInterrupts();

// Held while the file and what the clean-up knows of it disagree (creating,
// renaming, removing). An interrupt that arrives meanwhile waits for the
// hold to end: on POSIX it is noted and acted on then; on Windows the
// handler waits for the lock and never gives it back, so nothing is created
// or renamed once the process is ending.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};

#ifdef _WIN32
// The file an interrupt removes, by its handle; INVALID_HANDLE_VALUE for
// none. Changed only under an InterruptsHeld.
void removeOnInterrupt(HANDLE file);
// Removal through the handle, not the name: it can only ever remove the file
// this process created, and Windows does it once the handle closes.
void markForRemoval(HANDLE file);
#else
// The file an interrupt removes, by its name. Changed only under an
// InterruptsHeld, and only once the file is this process's own.
void removeOnInterrupt(const std::string& name);
// An interrupt removes nothing any more: the file is renamed or gone.
void keepOnInterrupt();
#endif
