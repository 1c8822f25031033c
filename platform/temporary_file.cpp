#include "platform/temporary_file.h"

#ifdef _WIN32

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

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

// Where a rename's name without a folder lands is not the same on every
// Windows (wine takes the current folder, not the file's): the name given is
// the full path, in the form that lifts the 260-character limit on paths.
std::wstring fullPath(const std::string& path) {
  const std::wstring wide = wideFromUtf8(path);
  std::wstring full(MAX_PATH, L'\0');
  DWORD length =
      GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length >= full.size()) {
    full.resize(length);
    length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (length == 0 || length >= full.size()) return wide;
  full.resize(length);
  if (full.rfind(L"\\\\?\\", 0) == 0 || full.rfind(L"\\\\.\\", 0) == 0) return full;
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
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

// Windows refuses to rename onto a read-only file: the replaced file gives
// up the attribute for the rename and the new one takes it on.
DWORD readOnlyOf(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  const bool file =
      attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  return file && (attributes & FILE_ATTRIBUTE_READONLY) ? attributes : 0;
}

void makeReadOnly(HANDLE file) {
  FILE_BASIC_INFO basic = {};
  if (GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) == 0) return;
  basic.FileAttributes |= FILE_ATTRIBUTE_READONLY;
  // The file is in place and whole either way; only its attribute is lost.
  static_cast<void>(SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic));
}

std::wstring temporaryTarget;
DWORD replacedReadOnly = 0;  // the replaced file's attributes when it was read-only

}  // namespace

bool createTemporary(const std::string& name, const std::string& target, int& error) {
  watchInterrupts();
  const std::wstring wide = fullPath(name);
  AcquireSRWLockExclusive(&guard);
  // DELETE access and FILE_SHARE_DELETE let the file be removed while open.
  temporary = CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD reason = GetLastError();
  ReleaseSRWLockExclusive(&guard);
  if (temporary == INVALID_HANDLE_VALUE) {
    error = errnoFrom(reason);
    return false;
  }
  temporaryTarget = fullPath(target);
  replacedReadOnly = readOnlyOf(temporaryTarget);
  return true;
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

bool renameTemporary(int& error) {
  const bool readOnly =
      replacedReadOnly != 0 &&
      SetFileAttributesW(temporaryTarget.c_str(), replacedReadOnly & ~FILE_ATTRIBUTE_READONLY) != 0;
  AcquireSRWLockExclusive(&guard);
  const HANDLE file = temporary;
  const bool renamed = renameThrough(file, temporaryTarget);
  const DWORD reason = GetLastError();
  if (!renamed) markForRemoval(file);
  temporary = INVALID_HANDLE_VALUE;
  ReleaseSRWLockExclusive(&guard);
  if (renamed && readOnly) makeReadOnly(file);
  CloseHandle(file);
  if (renamed) return true;
  // What failed to be replaced stays as it was, attribute and all.
  if (readOnly) static_cast<void>(SetFileAttributesW(temporaryTarget.c_str(), replacedReadOnly));
  // Windows refuses to replace a folder as it refuses what it may not
  // touch; the reason POSIX gives says more.
  const DWORD standing = GetFileAttributesW(temporaryTarget.c_str());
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

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// The signal handler reads the name, so it is a copy made before the file
// exists and changed only while the interrupts are held, and the flag is set
// only once the file is ours.
std::unique_ptr<char[]> temporaryName;
volatile std::sig_atomic_t temporaryIsOurs = 0;
int temporary = -1;
std::string temporaryTarget;

// SIGPIPE among them: a tool whose reader went away ends by it, as a Unix
// tool in a pipeline does, and must not leave its file behind either.
constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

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

class InterruptsHeld {
 public:
  InterruptsHeld() {
    holding = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
  }
  ~InterruptsHeld() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    holding = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const int held = heldSignal;
    if (held != 0) removeTemporaryAndDie(held);
  }
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};

// A signal that was ignored when the process started (nohup, a background
// job) stays ignored. The handler stays for every delivery, and a system call
// it interrupts goes on.
void watchInterrupts() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  struct sigaction watch = {};
  watch.sa_handler = removeTemporaryAndDie;
  watch.sa_flags = SA_RESTART;
  sigemptyset(&watch.sa_mask);
  for (const int signal : INTERRUPTS) {
    struct sigaction before = {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
      sigaction(signal, &watch, nullptr);
  }
}

// The owner, group and umask this process gives a file it creates.
struct Creator {
  uid_t owner;
  gid_t group;
  mode_t umask;
};

const Creator& creator() {
  static const Creator self = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return Creator{geteuid(), getegid(), mask};
  }();
  return self;
}

// A file that replaces one of the same owner and group is created with its
// mode at once; any other is private until it has that file's permissions.
// A new one gets 0666 less the umask.
mode_t creationMode(const struct stat* replaced) {
  if (replaced == nullptr) return 0666;
  const Creator& self = creator();
  const mode_t mode = replaced->st_mode & 07777;
  const bool sameOwner = replaced->st_uid == self.owner && replaced->st_gid == self.group;
  return sameOwner && (mode & ~mode_t{0777}) == 0 ? mode : S_IRUSR | S_IWUSR;
}

// The replaced file's owner and group where this process may give them, as
// `sed -i` keeps them, and its mode, less the set-user or set-group bit of
// an owner or group that could not be kept. Each is set only where the
// creation did not already give it.
void takePermissionsOf(int file, const struct stat& replaced, mode_t created) {
  const Creator& self = creator();
  mode_t mode = replaced.st_mode & 07777;
  if (replaced.st_uid != self.owner && fchown(file, replaced.st_uid, static_cast<gid_t>(-1)) != 0)
    mode &= ~S_ISUID;
  if (replaced.st_gid != self.group && fchown(file, static_cast<uid_t>(-1), replaced.st_gid) != 0)
    mode &= ~S_ISGID;
  // A mode that cannot be set leaves the file as private as it was created.
  if ((created & ~self.umask) != mode) static_cast<void>(fchmod(file, mode));
}

void forget() {
  const InterruptsHeld held;
  unlink(temporaryName.get());
  temporaryIsOurs = 0;
}

}  // namespace

bool createTemporary(const std::string& name, const std::string& target, int& error) {
  watchInterrupts();
  struct stat standing;
  const bool replacing = stat(target.c_str(), &standing) == 0 && S_ISREG(standing.st_mode);
  std::unique_ptr<char[]> copy(new char[name.size() + 1]);
  name.copy(copy.get(), name.size());
  copy[name.size()] = '\0';
  const mode_t created = creationMode(replacing ? &standing : nullptr);
  const InterruptsHeld held;
  temporaryName = std::move(copy);
  temporary = open(temporaryName.get(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, created);
  if (temporary < 0) {
    error = errno;
    return false;
  }
  std::atomic_signal_fence(std::memory_order_seq_cst);
  temporaryIsOurs = 1;
  temporaryTarget = target;
  if (replacing) takePermissionsOf(temporary, standing, created);
  return true;
}

bool writeTemporary(const unsigned char* data, std::size_t length, int& error) {
  while (length > 0) {
    const ssize_t written = write(temporary, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = written < 0 ? errno : EIO;
      return false;
    }
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

bool renameTemporary(int& error) {
  const bool closed = close(temporary) == 0;
  temporary = -1;
  if (!closed) {
    error = errno;
    forget();
    return false;
  }
  bool renamed = false;
  {
    const InterruptsHeld held;
    renamed = std::rename(temporaryName.get(), temporaryTarget.c_str()) == 0;
    error = errno;
    if (renamed) temporaryIsOurs = 0;
  }
  if (renamed) return true;
  forget();
  return false;
}

void removeTemporary() {
  if (temporary < 0) return;
  // Whether it closes cleanly does not matter: the file goes.
  static_cast<void>(close(temporary));
  temporary = -1;
  forget();
}

#endif
