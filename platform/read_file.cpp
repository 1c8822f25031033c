/*
 * Looks up a path's status, opens it through the C library and reads from the stream; errno is
 * cleared before opening and reading, so that no stale value is given as the reason.
 */
#include "platform/read_file.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/native_path.h"
#include "platform/system_reason.h"

std::FILE* openForReading(const std::string& path, bool& regular, std::string& reason) {
  std::error_code statusError;
  const std::filesystem::file_status status =
      std::filesystem::status(nativePath(path), statusError);
  // On POSIX systems fopen can open a folder for reading and only the read fails, so it is refused
  // here. A failed status is no directory and goes on to openFile, whose errno then tells why.
  if (std::filesystem::is_directory(status)) {
    reason = systemReason(EISDIR);
    return nullptr;
  }
  errno = 0;
  std::FILE* file = openFile(path, "rb");
  if (file == nullptr) {
    // A C library that leaves errno unset has found nothing there.
    reason = systemReason(errno != 0 ? errno : ENOENT);
    return nullptr;
  }
  // Must come before the first read of the stream.
  std::setvbuf(file, nullptr, _IONBF, 0);
  regular = statusError || std::filesystem::is_regular_file(status);
  return file;
}

std::uint64_t fileLength(const std::string& path) {
  // Not std::ftell, whose long has 32 bits on Windows and in WebAssembly.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(nativePath(path), error);
  // On an error file_size gives the largest uintmax_t, which must not pass for a length.
  return error ? 0 : static_cast<std::uint64_t>(size);
}

bool readSome(std::FILE* file, unsigned char* dest, std::size_t length, std::size_t& got,
              std::string& reason) {
  errno = 0;
  got = std::fread(dest, 1, length, file);
  // With 40 bytes left and 100 asked, got is 40 and the result true.
  if (got == length || std::ferror(file) == 0) return true;
  reason = systemReason(errno);
  return false;
}
