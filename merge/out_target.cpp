#include "merge/out_target.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/native_path.h"
#include "platform/standard_output_file.h"

namespace fs = std::filesystem;

namespace {

// As the system resolves a path, it gives up after so many links.
constexpr int MAX_LINKS = 40;

constexpr const char* STANDARD_OUTPUT_ERROR =
    "OUT cannot be standard output, which carries the report";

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

std::string systemReason(int error) {
  return std::generic_category().message(error != 0 ? error : EIO);
}

std::string cannotWrite(const std::string& out, int error) {
  return "cannot write " + out + ": " + systemReason(error);
}

}  // namespace

bool findOutTarget(const std::string& out, OutTarget& target, std::string& error) {
  if (out == "-" || isStandardOutputFile(out)) {
    error = STANDARD_OUTPUT_ERROR;
    return false;
  }
  fs::path path = nativePath(out);
  if (!followLinks(path)) {
    error = cannotWrite(out, ELOOP);
    return false;
  }
  std::error_code ignored;
  const fs::file_status status = fs::status(path, ignored);
  if (fs::is_directory(status)) {
    error = cannotWrite(out, EISDIR);
    return false;
  }
  target.path = path.u8string();
  target.direct = fs::exists(status) && !fs::is_regular_file(status);
  return true;
}

bool OutFile::create(const OutTarget& target, std::string& reason) {
  if (!target.direct) return replacing_.create(target.path, reason);
  errno = 0;
  direct_.reset(openFile(target.path, "wb"));
  if (direct_ == nullptr) {
    reason = systemReason(errno);
    return false;
  }
  std::setvbuf(direct_.get(), nullptr, _IONBF, 0);
  return true;
}

void OutFile::write(const unsigned char* data, std::size_t length) {
  if (direct_ == nullptr)
    replacing_.write(data, length);
  else
    held_.insert(held_.end(), data, data + length);
}

bool OutFile::commit(std::string& reason) {
  if (direct_ == nullptr) return replacing_.commit(reason);
  errno = 0;
  const bool written = std::fwrite(held_.data(), 1, held_.size(), direct_.get()) == held_.size();
  int error = errno;
  const bool closed = std::fclose(direct_.release()) == 0;
  if (error == 0) error = errno;
  if (written && closed) return true;
  reason = systemReason(error);
  return false;
}
