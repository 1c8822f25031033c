#include "platform/replacing_file.h"

#include <cerrno>

#include "platform/native_path.h"
#include "platform/system_reason.h"
#include "platform/temporary_file.h"

namespace {

constexpr int MAX_TEMPORARY_NAMES = 1000;

// The longest name the folder of `path` takes, asked of the system once for
// a run of files written into one folder.
std::size_t longestNameBeside(const std::string& path) {
  static std::string folder;
  static std::size_t longest = 0;
  const std::string asked = path.substr(0, nameStart(path));
  if (longest == 0 || asked != folder) {
    folder = asked;
    longest = longestName(path);
  }
  return longest;
}

// Where the temporary file for `path` goes: beside it, in the same folder,
// so that the rename stays within one file system. The part taken from the
// name is cut, at a character's start, where the whole would be longer than
// the folder takes: every name the folder takes can be replaced.
std::string temporaryNameFor(const std::string& path, int attempt) {
  const std::size_t start = nameStart(path);
  const std::string tail = ".d88cut-" + std::to_string(attempt) + ".tmp";
  const std::size_t longest = longestNameBeside(path);
  std::string name = path.substr(start);
  const std::size_t room = longest > tail.size() + 1 ? longest - tail.size() - 1 : 0;
  if (name.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return path.substr(0, start) + "." + name + tail;
}

// Takes the first of the temporary names that no file had.
bool createTemporaryFor(const std::string& path, std::string& reason) {
  bool taken = true;
  for (int attempt = 0; attempt < MAX_TEMPORARY_NAMES && taken; ++attempt) {
    taken = false;
    if (createTemporary(temporaryNameFor(path, attempt), path, taken, reason)) return true;
  }
  return false;
}

}  // namespace

ReplacingFile::~ReplacingFile() { abandon(); }

bool ReplacingFile::create(const std::string& path, std::string& reason) {
  abandon();
  if (!createTemporaryFor(path, reason)) return false;
  open_ = true;
  failure_.clear();
  return true;
}

bool ReplacingFile::write(const unsigned char* data, std::size_t length) {
  if (!open_ || !failure_.empty()) return false;
  return writeTemporary(data, length, failure_);
}

bool ReplacingFile::commit(std::string& reason) {
  if (!open_) {
    reason = systemReason(EBADF);
    return false;
  }
  open_ = false;
  if (!failure_.empty()) {
    removeTemporary();
    reason = failure_;
    return false;
  }
  return renameTemporary(reason);
}

void ReplacingFile::abandon() {
  if (!open_) return;
  open_ = false;
  removeTemporary();
}

bool replaceFile(const std::string& path, const unsigned char* data, std::size_t length,
                 std::string& reason) {
  ReplacingFile file;
  if (!file.create(path, reason)) return false;
  // A failed write is kept in the file and told by commit.
  static_cast<void>(file.write(data, length));
  return file.commit(reason);
}
