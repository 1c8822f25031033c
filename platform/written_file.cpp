#include "platform/written_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "catalog/catalog.h"
#include "platform/native_path.h"
#include "platform/system_reason.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// As the system resolves a path, it gives up after so many links.
constexpr int MAX_LINKS = 40;

enum class Followed { File, Through, Loop, OthersLink };

// Whether the link `path` belongs to the user running the tool. A link in
// a folder that another user may write to could be theirs, planted to make
// this user write where they cannot.
bool ownLink(const fs::path& path) {
#ifdef _WIN32
  static_cast<void>(path);
  return true;
#else
  struct stat link;
  return lstat(path.c_str(), &link) == 0 && link.st_uid == geteuid();
#endif
}

// A link of /proc, whose text is what the kernel shows of an open file
// (pipe:[N], socket:[N], a name with " (deleted)"), not a path.
bool inProc(const fs::path& path) {
#ifdef _WIN32
  static_cast<void>(path);
  return false;
#else
  return path.native().rfind("/proc/", 0) == 0;
#endif
}

// Follows symbolic links from `path` to the file they lead to, which need
// not exist yet; Through where a link of /proc stands, whose text is no
// path to follow.
Followed followLinks(fs::path& path) {
  for (int hops = 0; hops < MAX_LINKS; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return Followed::File;
    if (inProc(path)) return Followed::Through;
    if (!ownLink(path)) return Followed::OthersLink;
    const fs::path target = fs::read_symlink(path, error);
    if (error) return Followed::Loop;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return Followed::Loop;
}

}  // namespace

bool namesOwnDescriptor(const std::string& path, int& descriptor) {
#ifdef _WIN32
  static_cast<void>(path);
  static_cast<void>(descriptor);
  return false;
#else
  const char* const STANDARD[] = {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
  for (int k = 0; k < 3; ++k)
    if (path == STANDARD[k]) {
      descriptor = k;
      return true;
    }
  for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (path.rfind(prefix, 0) != 0 || path.size() == prefix.size()) continue;
    const std::string number = path.substr(prefix.size());
    if (number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
      return false;
    descriptor = std::stoi(number);
    return true;
  }
  return false;
#endif
}

bool findWrittenFile(const std::string& path, std::string& target, bool& direct,
                     std::string& reason) {
  int descriptor = -1;
  if (namesOwnDescriptor(path, descriptor)) {
    target = path;
    direct = true;
    return true;
  }
  fs::path followed = nativePath(path);
  switch (followLinks(followed)) {
    case Followed::File:
      break;
    case Followed::Through:
      target = followed.u8string();
      direct = true;
      return true;
    case Followed::Loop:
      reason = systemReason(ELOOP);
      return false;
    case Followed::OthersLink:
      reason = catalogMessage("a link that another user owns");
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
