#include "platform/interrupt_cleanup.h"

#ifndef _WIN32

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <memory>

namespace {

// The signal handler reads the name, so it is a copy changed only while the
// interrupts are held, and the flag is set only once the file is ours.
std::unique_ptr<char[]> temporaryName;
volatile std::sig_atomic_t temporaryIsOurs = 0;

// Every signal whose default action ends the process and that comes from
// outside it: SIGPIPE among them (a tool whose reader went away ends by it,
// as a Unix tool in a pipeline does, and must not leave its file behind
// either), the limits of CPU time and the timers, and each real-time
// signal. The faults of the program itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGTRAP, SIGSYS) are left to a debugger and a core dump.
constexpr int INTERRUPTS[] = {
    SIGINT,  SIGTERM, SIGHUP,    SIGPIPE, SIGQUIT,   SIGABRT,
    SIGALRM, SIGUSR1, SIGUSR2,   SIGXCPU, SIGVTALRM, SIGPROF,
#ifdef __linux__  // elsewhere SIGIO is ignored by default, and the others lacking
    SIGIO,   SIGPWR,  SIGSTKFLT,
#endif
};

// Whether a signal still has its default action: one that was ignored when
// the process started (nohup, a background job) stays ignored, and one that
// another part of the process handles (a test harness's watchdog on
// SIGALRM, a profiler's timer) keeps its handler.
bool isDefault(int signal) {
  struct sigaction before = {};
  return sigaction(signal, nullptr, &before) == 0 && (before.sa_flags & SA_SIGINFO) == 0 &&
         before.sa_handler == SIG_DFL;
}

void watch(int signal, const struct sigaction& handler) {
  if (isDefault(signal)) sigaction(signal, &handler, nullptr);
}

// Set while the flag and the file disagree: between creating the file and
// setting the flag, or renaming it and clearing the flag. An interrupt that
// arrives meanwhile is only noted, and acted on when the hold ends. Holding
// it in the process's own memory costs no system call, where each change of
// the signal mask is one, four for every file written.
volatile std::sig_atomic_t holding = 0;
volatile std::sig_atomic_t heldSignal = 0;

// Removes our temporary file, then lets the signal end the process as it
// would have, so that the caller sees the usual status. Only async-signal-safe
// calls: unlink, sigaction and raise.
extern "C" void removeTemporaryAndDie(int signal) {
  if (holding != 0) {
    heldSignal = signal;
    return;
  }
  if (temporaryIsOurs != 0) {
    unlink(temporaryName.get());
    temporaryIsOurs = 0;
  }
  struct sigaction usual = {};
  usual.sa_handler = SIG_DFL;
  sigemptyset(&usual.sa_mask);
  sigaction(signal, &usual, nullptr);
  raise(signal);
}

}  // namespace

InterruptsHeld::InterruptsHeld() {
  holding = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

InterruptsHeld::~InterruptsHeld() {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  holding = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const int held = heldSignal;
  if (held != 0) removeTemporaryAndDie(held);
}

// Only a signal with its default action is watched (isDefault). The handler stays for every
// delivery, and a system call it interrupts goes on. SIGXFSZ, which a write past the limit of a
// file's size raises, is ignored, so that the write fails with EFBIG and the tool says "File too
// large" as for any failed write.
void watchInterrupts() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  struct sigaction handler = {};
  handler.sa_handler = removeTemporaryAndDie;
  handler.sa_flags = SA_RESTART;
  sigemptyset(&handler.sa_mask);
  for (const int signal : INTERRUPTS) watch(signal, handler);
#ifdef SIGRTMIN
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) watch(signal, handler);
#endif
  if (isDefault(SIGXFSZ)) std::signal(SIGXFSZ, SIG_IGN);
}

void removeOnInterrupt(const std::string& name) {
  std::unique_ptr<char[]> copy(new char[name.size() + 1]);
  name.copy(copy.get(), name.size());
  copy[name.size()] = '\0';
  temporaryName = std::move(copy);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  temporaryIsOurs = 1;
}

void keepOnInterrupt() { temporaryIsOurs = 0; }

#endif
