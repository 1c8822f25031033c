#include "extract/output_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

constexpr int MAX_TEMPORARY_NAMES = 1000;

std::string systemReason(int error) {
  return std::generic_category().message(error != 0 ? error : EIO);
}

bool exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::symlink_status(path, ignored).type() !=
         std::filesystem::file_type::not_found;
}

// Opens a file under a name that no file had, for binary writing. "x" makes
// the creation exclusive; a C library that does not know it refuses the
// mode with EINVAL, and then a name is taken only when nothing stands there.
std::FILE* createFresh(const std::string& name, std::string& freshName, int& error) {
  error = EEXIST;
  for (int attempt = 0; attempt < MAX_TEMPORARY_NAMES; ++attempt) {
    freshName = "." + name + ".d88cut-" + std::to_string(attempt) + ".tmp";
    errno = 0;
    std::FILE* file = std::fopen(freshName.c_str(), "wbx");
    if (file == nullptr && errno == EINVAL && !exists(freshName))
      file = std::fopen(freshName.c_str(), "wb");
    if (file != nullptr) return file;
    error = errno;
    if (error != EEXIST) return nullptr;
  }
  return nullptr;
}

}  // namespace

bool replaceFile(const std::string& name, const unsigned char* data, std::size_t length,
                 std::string& reason) {
  std::string temporary;
  int error = 0;
  std::FILE* file = createFresh(name, temporary, error);
  if (file == nullptr) {
    reason = systemReason(error);
    return false;
  }

  // The file is written in one piece, so a stream buffer would only cost a
  // copy and a look at the file to size itself.
  std::setvbuf(file, nullptr, _IONBF, 0);
  errno = 0;
  const bool written = std::fwrite(data, 1, length, file) == length;
  error = errno;
  errno = 0;
  const bool closed = std::fclose(file) == 0;
  if (written && !closed) error = errno;
  if (!written || !closed) {
    std::remove(temporary.c_str());
    reason = systemReason(error);
    return false;
  }

  // std::filesystem::rename replaces an existing file on every platform,
  // where std::rename does not on Windows.
  std::error_code renameError;
  std::filesystem::rename(temporary, name, renameError);
  if (renameError) {
    std::remove(temporary.c_str());
    reason = renameError.message();
    return false;
  }
  return true;
}
