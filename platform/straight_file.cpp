#include "platform/straight_file.h"

#include <cerrno>

#include "platform/native_path.h"
#include "platform/system_reason.h"
#include "platform/written_file.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// A descriptor of this process is written through a copy of it, as it
// stands: opened anew by its name, a socket would refuse, and a file would
// be cut short.
std::FILE* openDescriptor(const std::string& path) {
  int descriptor = -1;
#ifndef _WIN32
  if (namesOwnDescriptor(path, descriptor)) {
    const int copy = dup(descriptor);
    if (copy < 0) return nullptr;
    std::FILE* file = fdopen(copy, "wb");
    if (file == nullptr) static_cast<void>(close(copy));
    return file;
  }
#endif
  static_cast<void>(descriptor);
  return openFile(path, "wb");
}

}  // namespace

bool StraightFile::open(const std::string& path, std::string& reason) {
  errno = 0;
  file_.reset(openDescriptor(path));
  if (file_ == nullptr) {
    reason = systemReason(errno);
    return false;
  }
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
  return true;
}

void StraightFile::write(const unsigned char* data, std::size_t length) {
  if (file_ == nullptr || failure_ != 0) return;
  errno = 0;
  if (std::fwrite(data, 1, length, file_.get()) != length) failure_ = errno != 0 ? errno : EIO;
}

bool StraightFile::close(std::string& reason) {
  if (file_ == nullptr) {
    reason = systemReason(EBADF);
    return false;
  }
  errno = 0;
  const bool closed = std::fclose(file_.release()) == 0;
  const int error = failure_ != 0 ? failure_ : errno;
  const bool written = failure_ == 0;
  failure_ = 0;
  if (closed && written) return true;
  reason = systemReason(error);
  return false;
}
