#include "platform/written_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/native_path.h"
#include "platform/system_reason.h"

namespace fs = std::filesystem;

namespace {

// As the system resolves a path, it gives up after so many links.
constexpr int MAX_LINKS = 40;

// Follows symbolic links from `path` to the file they lead to, which need
// not exist yet.
bool followLinks(fs::path& path) {
  for (int hops = 0; hops < MAX_LINKS; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return true;
    const fs::path target = fs::read_symlink(path, error);
    if (error) return false;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return false;
}

}  // namespace

bool findWrittenFile(const std::string& path, std::string& target, bool& direct,
                     std::string& reason) {
  fs::path followed = nativePath(path);
  if (!followLinks(followed)) {
    reason = systemReason(ELOOP);
    return false;
  }
  // What cannot be looked at is taken for nothing there: the write tells.
  std::error_code ignored;
  const fs::file_status status = fs::status(followed, ignored);
  if (fs::is_directory(status)) {
    reason = systemReason(EISDIR);
    return false;
  }
  target = followed.u8string();
  direct = fs::exists(status) && !fs::is_regular_file(status);
  return true;
}
