#include "extract/output_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace {

constexpr int MAX_TEMPORARY_NAMES = 1000;

// The temporary file this process has created and not yet renamed or
// removed. The signal handler reads it, so it is a fixed buffer, filled in
// before the file exists, and the flag is set only once the file is ours.
char temporaryName[512];
volatile std::sig_atomic_t temporaryIsOurs = 0;

// ---- The platform's part: signals that end a run, and holding them off.

#ifdef _WIN32

// Ctrl+C and Ctrl+Break; the C runtime runs the handler on a thread of its
// own, so there is nothing to hold off.
constexpr int INTERRUPTS[] = {SIGINT, SIGBREAK};
constexpr const char* PATH_SEPARATORS = "/\\:";

void removeNow(const char* path) { _unlink(path); }

class InterruptsHeld {
 public:
  InterruptsHeld() {}  // user-provided, so that a held scope is not an unused variable
};

#else

constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr const char* PATH_SEPARATORS = "/";

void removeNow(const char* path) { unlink(path); }

// Holds the interrupts back while the flag and the file disagree: between
// creating the file and setting the flag, or renaming it and clearing the
// flag. One that arrives meanwhile is delivered when the hold ends.
class InterruptsHeld {
 public:
  InterruptsHeld() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (const int signal : INTERRUPTS) sigaddset(&interrupts, signal);
    sigprocmask(SIG_BLOCK, &interrupts, &saved_);
  }
  ~InterruptsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t saved_;
};

#endif

// Removes our temporary file, then lets the signal end the process as it
// would have, so that the caller sees the usual status. Only async-signal-safe
// calls: unlink, signal and raise.
extern "C" void removeTemporaryAndDie(int signal) {
  if (temporaryIsOurs != 0) {
    removeNow(temporaryName);
    temporaryIsOurs = 0;
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// A signal that was ignored when the process started (nohup, a background
// job) stays ignored.
void watchInterrupts() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  for (const int signal : INTERRUPTS)
    if (std::signal(signal, removeTemporaryAndDie) == SIG_IGN) std::signal(signal, SIG_IGN);
}

// ---- Writing through a temporary file.

std::string systemReason(int error) {
  return std::generic_category().message(error != 0 ? error : EIO);
}

bool exists(const char* path) {
  std::error_code ignored;
  return std::filesystem::symlink_status(path, ignored).type() !=
         std::filesystem::file_type::not_found;
}

// Where the temporary file for `path` goes: beside it, in the same folder,
// so that the rename stays within one file system.
bool temporaryNameFor(const std::string& path, int attempt) {
  std::size_t slash = path.find_last_of(PATH_SEPARATORS);
  slash = slash == std::string::npos ? 0 : slash + 1;
  const std::string folder = path.substr(0, slash);
  const std::string name = path.substr(slash);
  const int length = std::snprintf(temporaryName, sizeof temporaryName, "%s.%s.d88cut-%d.tmp",
                                   folder.c_str(), name.c_str(), attempt);
  return length >= 0 && static_cast<std::size_t>(length) < sizeof temporaryName;
}

// Opens a file under a name that no file had, for binary writing, and makes
// it the temporary file. "x" makes the creation exclusive; a C library that
// does not know it refuses the mode with EINVAL, and then a name is taken
// only when nothing stands there.
std::FILE* createTemporary(const std::string& path, int& error) {
  error = EEXIST;
  for (int attempt = 0; attempt < MAX_TEMPORARY_NAMES; ++attempt) {
    if (!temporaryNameFor(path, attempt)) {
      error = ENAMETOOLONG;
      return nullptr;
    }
    const InterruptsHeld held;
    errno = 0;
    std::FILE* file = std::fopen(temporaryName, "wbx");
    if (file == nullptr && errno == EINVAL && !exists(temporaryName))
      file = std::fopen(temporaryName, "wb");
    if (file != nullptr) {
      std::atomic_signal_fence(std::memory_order_seq_cst);
      temporaryIsOurs = 1;
      return file;
    }
    error = errno;
    if (error != EEXIST) return nullptr;
  }
  return nullptr;
}

void removeTemporary() {
  const InterruptsHeld held;
  std::remove(temporaryName);
  temporaryIsOurs = 0;
}

}  // namespace

ReplacingFile::~ReplacingFile() { abandon(); }

bool ReplacingFile::create(const std::string& path, std::string& reason) {
  abandon();
  watchInterrupts();
  int error = 0;
  file_ = createTemporary(path, error);
  if (file_ == nullptr) {
    reason = systemReason(error);
    return false;
  }
  // Each write hands over a whole piece, so a stream buffer would only cost
  // a copy and a look at the file to size itself.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  path_ = path;
  error_ = 0;
  return true;
}

bool ReplacingFile::write(const unsigned char* data, std::size_t length) {
  if (file_ == nullptr || error_ != 0) return false;
  errno = 0;
  if (std::fwrite(data, 1, length, file_) == length) return true;
  error_ = errno != 0 ? errno : EIO;
  return false;
}

bool ReplacingFile::commit(std::string& reason) {
  if (file_ == nullptr) {
    reason = systemReason(EBADF);
    return false;
  }
  errno = 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed && error_ == 0) error_ = errno != 0 ? errno : EIO;
  if (error_ != 0) {
    removeTemporary();
    reason = systemReason(error_);
    return false;
  }

  // std::filesystem::rename replaces an existing file on every platform,
  // where std::rename does not on Windows.
  std::error_code renameError;
  {
    const InterruptsHeld held;
    std::filesystem::rename(temporaryName, path_, renameError);
    if (!renameError) temporaryIsOurs = 0;
  }
  if (renameError) {
    removeTemporary();
    reason = renameError.message();
    return false;
  }
  return true;
}

void ReplacingFile::abandon() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
  removeTemporary();
}

bool replaceFile(const std::string& path, const unsigned char* data, std::size_t length,
                 std::string& reason) {
  ReplacingFile file;
  if (!file.create(path, reason)) return false;
  file.write(data, length);
  return file.commit(reason);
}
