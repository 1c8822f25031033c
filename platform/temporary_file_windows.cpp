#include "platform/temporary_file.h"

#ifdef _WIN32

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/interrupt_cleanup.h"
#include "platform/system_reason.h"
#include "platform/wide_text.h"

namespace {

HANDLE temporary = INVALID_HANDLE_VALUE;
std::wstring temporaryTarget;
DWORD replacedReadOnly = 0;  // the replaced file's attributes when it was read-only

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

// Windows refuses to replace a folder as it refuses what it may not touch;
// the reason POSIX gives says more.
int renameError(DWORD reason) {
  const DWORD standing = GetFileAttributesW(temporaryTarget.c_str());
  const bool folder = standing != INVALID_FILE_ATTRIBUTES && (standing & FILE_ATTRIBUTE_DIRECTORY);
  return reason == ERROR_ACCESS_DENIED && folder ? EISDIR : errnoFrom(reason);
}

}  // namespace

bool createTemporary(const std::string& name, const std::string& target, bool& taken,
                     std::string& reason) {
  watchInterrupts();
  const std::wstring wide = fullPath(name);
  DWORD error = 0;
  {
    const InterruptsHeld held;
    // DELETE access and FILE_SHARE_DELETE let the file be removed while open.
    temporary =
        CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    error = GetLastError();
    removeOnInterrupt(temporary);
  }
  if (temporary == INVALID_HANDLE_VALUE) {
    taken = errnoFrom(error) == EEXIST;
    reason = systemReason(errnoFrom(error));
    return false;
  }
  temporaryTarget = fullPath(target);
  replacedReadOnly = readOnlyOf(temporaryTarget);
  return true;
}

bool writeTemporary(const unsigned char* data, std::size_t length, std::string& reason) {
  constexpr std::size_t MAX_PIECE = std::size_t{1} << 30;
  while (length > 0) {
    const DWORD piece = static_cast<DWORD>(std::min(length, MAX_PIECE));
    DWORD written = 0;
    if (WriteFile(temporary, data, piece, &written, nullptr) == 0 || written == 0) {
      reason = systemReason(errnoFrom(GetLastError()));
      return false;
    }
    data += written;
    length -= written;
  }
  return true;
}

bool renameTemporary(std::string& reason) {
  const bool readOnly =
      replacedReadOnly != 0 &&
      SetFileAttributesW(temporaryTarget.c_str(), replacedReadOnly & ~FILE_ATTRIBUTE_READONLY) != 0;
  const HANDLE file = temporary;
  bool renamed = false;
  DWORD error = 0;
  {
    const InterruptsHeld held;
    renamed = renameThrough(file, temporaryTarget);
    error = GetLastError();
    if (!renamed) markForRemoval(file);
    temporary = INVALID_HANDLE_VALUE;
    removeOnInterrupt(INVALID_HANDLE_VALUE);
  }
  if (renamed && readOnly) makeReadOnly(file);
  CloseHandle(file);
  if (renamed) return true;
  // What failed to be replaced stays as it was, attribute and all.
  if (readOnly) static_cast<void>(SetFileAttributesW(temporaryTarget.c_str(), replacedReadOnly));
  reason = systemReason(renameError(error));
  return false;
}

void removeTemporary() {
  const HANDLE file = temporary;
  {
    const InterruptsHeld held;
    temporary = INVALID_HANDLE_VALUE;
    removeOnInterrupt(INVALID_HANDLE_VALUE);
    if (file != INVALID_HANDLE_VALUE) markForRemoval(file);
  }
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

#endif
