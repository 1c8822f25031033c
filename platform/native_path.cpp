#include "platform/native_path.h"

#ifdef _WIN32
#include "platform/wide_text.h"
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
