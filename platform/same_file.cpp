#include "platform/same_file.h"

#include <filesystem>
#include <system_error>

#include "platform/native_path.h"

bool sameFile(const std::string& one, const std::string& other) {
  // Two names of which one cannot be looked at are not known to be one file.
  std::error_code ignored;
  return one == other || std::filesystem::equivalent(nativePath(one), nativePath(other), ignored);
}
