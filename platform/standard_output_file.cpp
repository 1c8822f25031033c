/*
 * Compares the identity of the open standard output with that of the file a path leads to; when
 * either cannot be read, the answer is false.
 */
#include "platform/standard_output_file.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/wide_text.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32

namespace {

// A file is known by its volume and its index on that volume.
bool fileIdentity(HANDLE handle, BY_HANDLE_FILE_INFORMATION& identity) {
  // Only a disk file gets past the type check, so a pipe, a console or a failed open gives false
  // here.
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &identity);
}

}  // namespace

bool isStandardOutputFile(const std::string& path) {
  BY_HANDLE_FILE_INFORMATION out;
  if (!fileIdentity(GetStdHandle(STD_OUTPUT_HANDLE), out)) return false;
  // No access asked for: the file's identity is all that is read.
  const HANDLE file = CreateFileW(wideFromUtf8(path).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  BY_HANDLE_FILE_INFORMATION named;
  const bool same =
      fileIdentity(file, named) && named.dwVolumeSerialNumber == out.dwVolumeSerialNumber &&
      named.nFileIndexHigh == out.nFileIndexHigh && named.nFileIndexLow == out.nFileIndexLow;
  // The index is sure to stay this file's own only while it is open, so the handle closes after
  // the comparison.
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return same;
}

#else

bool isStandardOutputFile(const std::string& path) {
  struct stat out;
  struct stat file;
  // stat follows symbolic links, so a link to the output file matches too. A terminal or /dev/null
  // would match by its numbers, hence the device checks.
  return fstat(STDOUT_FILENO, &out) == 0 && stat(path.c_str(), &file) == 0 &&
         out.st_dev == file.st_dev && out.st_ino == file.st_ino && !S_ISCHR(out.st_mode) &&
         !S_ISBLK(out.st_mode);
}

#endif
