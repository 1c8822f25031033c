#include "platform/native_path.h"

#ifdef _WIN32
#include "platform/wide_text.h"
#else
#include <unistd.h>
#endif

std::filesystem::path nativePath(const std::string& path) {
#ifdef _WIN32
  return std::filesystem::path(wideFromUtf8(path));
#else
  return std::filesystem::path(path);
#endif
}

std::size_t nameStart(const std::string& path) {
#ifdef _WIN32
  const std::size_t separator = path.find_last_of("/\\:");
#else
  const std::size_t separator = path.find_last_of('/');
#endif
  return separator == std::string::npos ? 0 : separator + 1;
}

std::FILE* openFile(const std::string& path, const char* mode) {
#ifdef _WIN32
  return _wfopen(wideFromUtf8(path).c_str(), wideFromUtf8(mode).c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

std::size_t longestName([[maybe_unused]] const std::string& path) {
  // NTFS, FAT's long names and ReFS alike take 255 UTF-16 units, never
  // fewer than the UTF-8 bytes of the same name.
  constexpr std::size_t USUAL = 255;
#ifdef _WIN32
  return USUAL;
#else
  const std::string folder = path.substr(0, nameStart(path));
  // -1 is both "no limit" and "cannot tell": the usual limit is safe for each.
  const long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : USUAL;
#endif
}
