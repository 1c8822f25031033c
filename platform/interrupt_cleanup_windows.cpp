#include "platform/interrupt_cleanup.h"

#ifdef _WIN32

namespace {

// The console runs a control handler on a thread of its own, in the middle
// of whatever the main thread does; the guard keeps it out while the handle
// and the file disagree.
SRWLOCK guard = SRWLOCK_INIT;
HANDLE temporary = INVALID_HANDLE_VALUE;

// Ends the process as the system's own handler would, but without the
// run-time library's clean-up, which could wait for a lock that the
// interrupted thread holds: as a signal ends a POSIX process.
BOOL WINAPI removeTemporaryAndEnd(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  AcquireSRWLockExclusive(&guard);
  if (temporary != INVALID_HANDLE_VALUE) markForRemoval(temporary);
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  return TRUE;
}

}  // namespace

InterruptsHeld::InterruptsHeld() { AcquireSRWLockExclusive(&guard); }

InterruptsHeld::~InterruptsHeld() { ReleaseSRWLockExclusive(&guard); }

void watchInterrupts() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  SetConsoleCtrlHandler(removeTemporaryAndEnd, TRUE);
}

void removeOnInterrupt(HANDLE file) { temporary = file; }

void markForRemoval(HANDLE file) {
  FILE_DISPOSITION_INFO removal = {};
  removal.DeleteFile = TRUE;
  SetFileInformationByHandle(file, FileDispositionInfo, &removal, sizeof removal);
}

#endif
