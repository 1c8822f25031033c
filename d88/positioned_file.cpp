/*
 * Serves reads by position either from memory or from a stdio file behind a single block buffer.
 * open picks the source: a regular file stays open and is read on demand, while another kind is
 * drained into streamBytes_ and closed. Both ways of opening call close first, so no state of an
 * earlier file survives, and readAt hides the difference from the caller.
 */
#include "d88/positioned_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "catalog/catalog.h"
#include "platform/native_path.h"

namespace {

class StreamCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "d88 stream"; }
  // A message of the catalog, which the tools show in the reader's language.
  std::string message(int) const override { return catalogMessage("larger than 1 GiB"); }
};

std::error_code errnoError() {
  // The library need not set errno on a failure; the fallback keeps a failure from being returned
  // as code 0, which means success.
  const int reason = errno;
  return reason != 0 ? std::error_code(reason, std::generic_category())
                     : std::make_error_code(std::errc::io_error);
}

}  // namespace

std::error_code streamTooLargeError() {
  // Error codes refer to their category and compare it by address, so one static object has to
  // serve them all.
  static const StreamCategory category;
  return {1, category};
}

bool PositionedFile::open(const char* path, std::error_code& error, std::uint64_t streamLimit) {
  close();
  std::error_code statusError;
  const std::filesystem::file_status status =
      std::filesystem::status(nativePath(path), statusError);
  // Checked before opening, since some systems open a directory for reading and fail only at the
  // first read.
  if (std::filesystem::is_directory(status)) {
    error = std::make_error_code(std::errc::is_a_directory);
    return false;
  }
  errno = 0;
  file_.reset(openFile(path, "rb"));
  if (file_ == nullptr) {
    const int reason = errno;
    error = reason != 0 ? std::error_code(reason, std::generic_category())
                        : std::make_error_code(std::errc::no_such_file_or_directory);
    return false;
  }
  // Has to come before any other operation on the stream.
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
  // A file whose status cannot be read is taken for a regular one.
  if (!statusError && !std::filesystem::is_regular_file(status))
    return readWhole(streamLimit, error);
  // Not std::ftell, whose long has 32 bits on Windows and in WebAssembly.
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(nativePath(path), sizeError);
  // With an unknown size reads still work, because readAt never consults size_.
  size_ = sizeError ? 0 : static_cast<std::uint64_t>(size);
  buffer_.resize(BUFFER_SIZE);
  error.clear();
  return true;
}

bool PositionedFile::readWhole(std::uint64_t limit, std::error_code& error) {
  // One byte more than the limit tells a stream that is too large from one
  // that fills it exactly.
  std::size_t got = 0;
  for (;;) {
    // With a limit of 100,000 the requests are 65,536 and then 34,465 bytes: a stream of exactly
    // 100,000 ends in a short read, a longer one reaches 100,001 and is refused below.
    const std::uint64_t wanted = std::min<std::uint64_t>(limit + 1 - got, BUFFER_SIZE);
    if (wanted == 0) break;
    streamBytes_.resize(got + static_cast<std::size_t>(wanted));
    errno = 0;
    const std::size_t read = std::fread(streamBytes_.data() + got, 1, wanted, file_.get());
    got += read;
    if (read < wanted) break;
  }
  const bool failed = std::ferror(file_.get()) != 0;
  if (failed) error = errnoError();
  file_.reset();
  if (failed) return false;
  if (got > limit) {
    error = streamTooLargeError();
    return false;
  }
  streamBytes_.resize(got);
  streamBytes_.shrink_to_fit();
  inMemory_ = true;
  // Taken only after the resizing above, which may move the bytes.
  memory_ = streamBytes_.data();
  memorySize_ = got;
  size_ = got;
  error.clear();
  return true;
}

void PositionedFile::openMemory(const unsigned char* data, std::size_t size) {
  close();
  inMemory_ = true;
  memory_ = data;
  memorySize_ = size;
  size_ = size;
}

void PositionedFile::close() {
  file_.reset();
  inMemory_ = false;
  memory_ = nullptr;
  memorySize_ = 0;
  streamBytes_.clear();
  streamBytes_.shrink_to_fit();
  size_ = 0;
  bufferStart_ = 0;
  bufferLength_ = 0;
  bufferEndsFile_ = false;
}

std::size_t PositionedFile::readAt(std::uint64_t position, unsigned char* dest,
                                   std::size_t length) {
  if (!isOpen() || length == 0) return 0;
  if (inMemory_) {
    if (position >= memorySize_) return 0;
    const std::size_t available =
        std::min<std::size_t>(length, memorySize_ - static_cast<std::size_t>(position));
    std::memcpy(dest, memory_ + position, available);
    return available;
  }
  // A read this large gains nothing from the buffer, which keeps its contents for later small
  // reads.
  if (length >= BUFFER_SIZE) return readFromFile(position, dest, length);

  // A buffer that stopped short holds the end of the file, so it also
  // answers for every position after its start.
  const bool known = position >= bufferStart_ &&
                     (bufferEndsFile_ || position - bufferStart_ + length <= bufferLength_);
  // For a full buffer starting at 1,000, a read of 100 bytes at 66,500 would need 65,600 buffered
  // bytes but has 65,536, so the buffer is refilled from 66,500.
  if (!known) {
    bufferStart_ = position;
    bufferLength_ = readFromFile(position, buffer_.data(), buffer_.size());
    bufferEndsFile_ = bufferLength_ < buffer_.size();
  }
  const std::uint64_t skip = position - bufferStart_;
  if (skip >= bufferLength_) return 0;
  const std::size_t available = std::min<std::size_t>(length, bufferLength_ - skip);
  std::memcpy(dest, buffer_.data() + skip, available);
  return available;
}

std::size_t PositionedFile::readFromFile(std::uint64_t position, unsigned char* dest,
                                         std::size_t length) {
  // std::fseek takes a long, 32 bits on some systems: D88 offsets fit.
  if (position > static_cast<std::uint64_t>(std::numeric_limits<long>::max())) return 0;
  // Seeking also clears the end-of-file mark that an earlier short read left on the stream.
  if (std::fseek(file_.get(), static_cast<long>(position), SEEK_SET) != 0) return 0;
  return std::fread(dest, 1, length, file_.get());
}
