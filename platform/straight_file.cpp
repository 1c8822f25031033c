/*
 * Opens a path in place, then writes one block and closes, reporting the first error met.
 */
#include "platform/straight_file.h"

#include <cerrno>

#include "platform/native_path.h"
#include "platform/system_reason.h"

bool StraightFile::open(const std::string& path, std::string& reason) {
  errno = 0;
  file_.reset(openFile(path, "wb"));
  if (file_ == nullptr) {
    reason = systemReason(errno);
    return false;
  }
  // Without a buffer the bytes go out during fwrite, so a failure shows there and not first at
  // fclose.
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
  return true;
}

bool StraightFile::writeAndClose(const unsigned char* data, std::size_t length,
                                 std::string& reason) {
  if (file_ == nullptr) {
    reason = systemReason(EBADF);
    return false;
  }
  errno = 0;
  const bool written = std::fwrite(data, 1, length, file_.get()) == length;
  int error = errno;
  // release gives up ownership, so Closer does not close the stream again.
  const bool closed = std::fclose(file_.release()) == 0;
  if (error == 0) error = errno;
  if (written && closed) return true;
  reason = systemReason(error);
  return false;
}
