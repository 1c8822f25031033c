#include "platform/temporary_file.h"

#ifdef _WIN32

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/native_path.h"
#include "platform/wide_text.h"

namespace {

// The console runs a control handler on a thread of its own, in the middle
// of whatever the main thread does. The guard keeps it out while the handle
// and the file disagree (creating, renaming); the handler never gives it
// back, so nothing is created or renamed once the process is ending.
SRWLOCK guard = SRWLOCK_INIT;
HANDLE temporary = INVALID_HANDLE_VALUE;

int errnoFrom(DWORD error) {
  switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return EINVAL;
    default:
      return EIO;
  }
}

// Removal through the handle, not the name: it can only ever remove the
// file this process created, and Windows does it once the handle closes.
void markForRemoval(HANDLE file) {
  FILE_DISPOSITION_INFO removal = {};
  removal.DeleteFile = TRUE;
  SetFileInformationByHandle(file, FileDispositionInfo, &removal, sizeof removal);
}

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

void watchInterrupts() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  SetConsoleCtrlHandler(removeTemporaryAndEnd, TRUE);
}

// The name without its folder: renaming through the handle to a bare name
// keeps the file in its folder, which is where the temporary file lies.
std::wstring nameInFolder(const std::string& path) {
  return wideFromUtf8(path.substr(nameStart(path)));
}

bool renameThrough(HANDLE file, const std::wstring& name) {
  // The name runs on past the end of the structure, which starts a block of
  // 8-byte words so that it lies aligned.
  const std::size_t nameBytes = name.size() * sizeof(wchar_t);
  std::vector<std::uint64_t> block((sizeof(FILE_RENAME_INFO) + nameBytes + 7) / 8, 0);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(block.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(nameBytes);
  std::copy(name.begin(), name.end(), rename->FileName);
  return SetFileInformationByHandle(file, FileRenameInfo, rename,
                                    static_cast<DWORD>(block.size() * 8)) != 0;
}

}  // namespace

bool createTemporary(const std::string& name, int& error) {
  watchInterrupts();
  const std::wstring wide = wideFromUtf8(name);
  AcquireSRWLockExclusive(&guard);
  // DELETE access and FILE_SHARE_DELETE let the file be removed while open.
  temporary = CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD reason = GetLastError();
  ReleaseSRWLockExclusive(&guard);
  if (temporary != INVALID_HANDLE_VALUE) return true;
  error = errnoFrom(reason);
  return false;
}

bool writeTemporary(const unsigned char* data, std::size_t length, int& error) {
  constexpr std::size_t MAX_PIECE = std::size_t{1} << 30;
  while (length > 0) {
    const DWORD piece = static_cast<DWORD>(std::min(length, MAX_PIECE));
    DWORD written = 0;
    if (WriteFile(temporary, data, piece, &written, nullptr) == 0 || written == 0) {
      error = errnoFrom(GetLastError());
      return false;
    }
    data += written;
    length -= written;
  }
  return true;
}

bool renameTemporary(const std::string& path, int& error) {
  const std::wstring name = nameInFolder(path);
  AcquireSRWLockExclusive(&guard);
  const HANDLE file = temporary;
  const bool renamed = renameThrough(file, name);
  const DWORD reason = GetLastError();
  if (!renamed) markForRemoval(file);
  temporary = INVALID_HANDLE_VALUE;
  ReleaseSRWLockExclusive(&guard);
  CloseHandle(file);
  if (renamed) return true;
  // Windows refuses to replace a folder as it refuses what it may not
  // touch; the reason POSIX gives says more.
  const DWORD standing = GetFileAttributesW(wideFromUtf8(path).c_str());
  const bool folder = standing != INVALID_FILE_ATTRIBUTES && (standing & FILE_ATTRIBUTE_DIRECTORY);
  error = reason == ERROR_ACCESS_DENIED && folder ? EISDIR : errnoFrom(reason);
  return false;
}

void removeTemporary() {
  AcquireSRWLockExclusive(&guard);
  const HANDLE file = temporary;
  temporary = INVALID_HANDLE_VALUE;
  if (file != INVALID_HANDLE_VALUE) markForRemoval(file);
  ReleaseSRWLockExclusive(&guard);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

#else

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// The signal handler reads the name, so it is a fixed buffer, filled in
// before the file exists, and the flag is set only once the file is ours.
char temporaryName[512];
volatile std::sig_atomic_t temporaryIsOurs = 0;
std::FILE* temporary = nullptr;

constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP};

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

// Removes our temporary file, then lets the signal end the process as it
// would have, so that the caller sees the usual status. Only async-signal-safe
// calls: unlink, signal and raise.
extern "C" void removeTemporaryAndDie(int signal) {
  if (temporaryIsOurs != 0) {
    unlink(temporaryName);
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

bool exists(const char* path) {
  std::error_code ignored;
  return std::filesystem::symlink_status(path, ignored).type() !=
         std::filesystem::file_type::not_found;
}

void forget() {
  const InterruptsHeld held;
  std::remove(temporaryName);
  temporaryIsOurs = 0;
}

}  // namespace

// "x" makes the creation exclusive; a C library that does not know it
// refuses the mode with EINVAL, and then a name is taken only when nothing
// stands there.
bool createTemporary(const std::string& name, int& error) {
  watchInterrupts();
  if (name.size() >= sizeof temporaryName) {
    error = ENAMETOOLONG;
    return false;
  }
  const InterruptsHeld held;
  name.copy(temporaryName, name.size());
  temporaryName[name.size()] = '\0';
  errno = 0;
  temporary = std::fopen(temporaryName, "wbx");
  if (temporary == nullptr && errno == EINVAL && !exists(temporaryName))
    temporary = std::fopen(temporaryName, "wb");
  if (temporary == nullptr) {
    error = errno != 0 ? errno : EIO;
    return false;
  }
  std::atomic_signal_fence(std::memory_order_seq_cst);
  temporaryIsOurs = 1;
  // Each write hands over a whole piece, so a stream buffer would only cost
  // a copy and a look at the file to size itself.
  std::setvbuf(temporary, nullptr, _IONBF, 0);
  return true;
}

bool writeTemporary(const unsigned char* data, std::size_t length, int& error) {
  errno = 0;
  if (std::fwrite(data, 1, length, temporary) == length) return true;
  error = errno != 0 ? errno : EIO;
  return false;
}

bool renameTemporary(const std::string& path, int& error) {
  errno = 0;
  const bool closed = std::fclose(temporary) == 0;
  temporary = nullptr;
  if (!closed) {
    error = errno != 0 ? errno : EIO;
    forget();
    return false;
  }
  std::error_code renameError;
  {
    const InterruptsHeld held;
    std::filesystem::rename(temporaryName, path, renameError);
    if (!renameError) temporaryIsOurs = 0;
  }
  if (!renameError) return true;
  error = renameError.value();
  forget();
  return false;
}

void removeTemporary() {
  if (temporary == nullptr) return;
  std::fclose(temporary);
  temporary = nullptr;
  forget();
}

#endif
