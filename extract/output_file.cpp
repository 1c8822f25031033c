/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target. The
 * calls run create, write, commit; a write error is held in error_ until commit reports it, and
 * the destructor abandons whatever was not committed.
 */
#include "extract/output_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/native_path.h"
#include "platform/temporary_file.h"

namespace {

constexpr int MAX_TEMPORARY_NAMES = 1000;

std::string systemReason(int error) {
  // An error of 0 would read as success, so it is told as an input/output error.
  return std::generic_category().message(error != 0 ? error : EIO);
}

// Where the temporary file for `path` goes: beside it, in the same folder,
// so that the rename stays within one file system.
std::string temporaryNameFor(const std::string& path, int attempt) {
  const std::size_t name = nameStart(path);
  // For "MUS100" in the current folder, attempt 0 gives ".MUS100.d88cut-0.tmp".
  return path.substr(0, name) + "." + path.substr(name) + ".d88cut-" + std::to_string(attempt) +
         ".tmp";
}

// Takes the first of the temporary names that no file had.
bool createTemporaryFor(const std::string& path, int& error) {
  // Starting from EEXIST lets the loop begin; after that only a name already taken leads to
  // another attempt, and any other error ends the search at once.
  error = EEXIST;
  for (int attempt = 0; attempt < MAX_TEMPORARY_NAMES && error == EEXIST; ++attempt)
    if (createTemporary(temporaryNameFor(path, attempt), error)) return true;
  return false;
}

}  // namespace

ReplacingFile::~ReplacingFile() { abandon(); }

bool ReplacingFile::create(const std::string& path, std::string& reason) {
  abandon();
  int error = 0;
  if (!createTemporaryFor(path, error)) {
    reason = systemReason(error);
    return false;
  }
  open_ = true;
  path_ = path;
  error_ = 0;
  return true;
}

bool ReplacingFile::write(const unsigned char* data, std::size_t length) {
  // After one failed write the rest are refused, so error_ keeps the first reason.
  if (!open_ || error_ != 0) return false;
  return writeTemporary(data, length, error_);
}

bool ReplacingFile::commit(std::string& reason) {
  if (!open_) {
    reason = systemReason(EBADF);
    return false;
  }
  // Cleared before either outcome, so that the destructor's abandon() does nothing after a commit.
  open_ = false;
  if (error_ != 0) {
    removeTemporary();
    reason = systemReason(error_);
    return false;
  }
  int error = 0;
  if (renameTemporary(path_, error)) return true;
  reason = systemReason(error);
  return false;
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
  // The result can be ignored here because commit fails with the error that write stored.
  file.write(data, length);
  return file.commit(reason);
}
