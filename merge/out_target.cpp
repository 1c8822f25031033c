#include "merge/out_target.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "catalog/catalog.h"
#include "catalog/system_words.h"
#include "platform/native_path.h"
#include "platform/reserved_names.h"
#include "platform/standard_output_file.h"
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

std::string cannotWrite(const std::string& out, const std::string& reason, Language language) {
  return fillIn(translate(language, "cannot write {0}: {1}"), {out, reason});
}

std::string standardOutputError(Language language) {
  return translate(language, "OUT cannot be standard output, which carries the report");
}

}  // namespace

bool findOutTarget(const std::string& out, Language language, OutTarget& target,
                   std::string& reason) {
  if (out == "-") {
    reason = standardOutputError(language);
    return false;
  }
  // Windows' null device is written as /dev/null is.
  if (namesNullDevice(out, target.path)) {
    target.direct = true;
    return true;
  }
  // A name Windows keeps is refused before anything looks at what it names.
  std::string reserved;
  if (!namesAFile(out, reserved)) {
    reason = cannotWrite(out, reasonIn(language, reserved), language);
    return false;
  }
  if (isStandardOutputFile(out)) {
    reason = standardOutputError(language);
    return false;
  }
  fs::path path = nativePath(out);
  if (!followLinks(path)) {
    reason = cannotWrite(out, reasonIn(language, systemReason(ELOOP)), language);
    return false;
  }
  std::error_code ignored;
  const fs::file_status status = fs::status(path, ignored);
  if (fs::is_directory(status)) {
    reason = cannotWrite(out, reasonIn(language, systemReason(EISDIR)), language);
    return false;
  }
  target.path = path.u8string();
  target.direct = fs::exists(status) && !fs::is_regular_file(status);
  return true;
}

bool OutFile::create(const OutTarget& target, std::string& reason) {
  direct_ = target.direct;
  return direct_ ? straight_.open(target.path, reason) : replacing_.create(target.path, reason);
}

void OutFile::write(const unsigned char* data, std::size_t length) {
  if (direct_)
    held_.insert(held_.end(), data, data + length);
  else
    // A failed write is kept in the file and told by commit.
    static_cast<void>(replacing_.write(data, length));
}

bool OutFile::commit(std::string& reason) {
  if (direct_) return straight_.writeAndClose(held_.data(), held_.size(), reason);
  return replacing_.commit(reason);
}
