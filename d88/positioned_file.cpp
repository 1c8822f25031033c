/*
 * Serves reads by absolute position from one of three sources: memory the caller owns, blocks
 * filled from a stream, or a file behind a buffer. Both ways of opening start with close, so the
 * object can be reused and no buffered range of an earlier source survives. readAt then picks the
 * source, and sends reads of BUFFER_SIZE or more straight to the file, past the buffer.
 */
#include "d88/positioned_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "catalog/catalog.h"
#include "platform/read_file.h"

std::string streamTooLargeReason() { return catalogMessage("larger than 1 GiB"); }

bool PositionedFile::open(const char* path, std::string& reason, std::uint64_t streamLimit) {
  close();
  bool regular = true;
  file_.reset(openForReading(path, regular, reason));
  if (file_ == nullptr) return false;
  if (!regular) return readWhole(streamLimit, reason);
  size_ = fileLength(path);
  buffer_.resize(BUFFER_SIZE);
  return true;
}

bool PositionedFile::readWhole(std::uint64_t limit, std::string& reason) {
  // One byte more than the limit tells a stream that is too large from one
  // that fills it exactly.
  std::uint64_t got = 0;
  bool read = true;
  for (;;) {
    const std::uint64_t wanted = std::min<std::uint64_t>(limit + 1 - got, BUFFER_SIZE);
    // With a limit of 10 this stops once 11 bytes are in, enough to refuse the stream.
    if (wanted == 0) break;
    if (streamBlocks_.empty() || streamBlocks_.back().size() == STREAM_BLOCK) {
      streamBlocks_.emplace_back();
      // Room for the whole block at once keeps the resizes below from moving its bytes.
      streamBlocks_.back().reserve(STREAM_BLOCK);
    }
    std::vector<unsigned char>& block = streamBlocks_.back();
    const std::size_t used = block.size();
    const std::size_t room =
        std::min<std::size_t>(STREAM_BLOCK - used, static_cast<std::size_t>(wanted));
    block.resize(used + room);
    std::size_t arrived = 0;
    read = readSome(file_.get(), block.data() + used, room, arrived, reason);
    // Cut back to what arrived, so that the block sizes add up to `got`.
    block.resize(used + arrived);
    got += arrived;
    if (!read || arrived < room) break;
  }
  file_.reset();
  if (!read || got > limit) {
    // A failed read keeps the reason readSome was given to fill.
    if (read) reason = streamTooLargeReason();
    streamBlocks_.clear();
    return false;
  }
  inMemory_ = true;
  size_ = got;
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
  streamBlocks_.clear();
  size_ = 0;
  bufferStart_ = 0;
  // With no length and no end of file noted, the first read of a byte or more has to fill the
  // buffer.
  bufferLength_ = 0;
  bufferEndsFile_ = false;
}

std::size_t PositionedFile::readAt(std::uint64_t position, unsigned char* dest,
                                   std::size_t length) {
  if (!isOpen() || length == 0) return 0;
  // An empty stream still leaves one block of no bytes, so it comes this way too.
  if (inMemory_ && !streamBlocks_.empty()) return readFromStream(position, dest, length);
  if (inMemory_) {
    if (position >= memorySize_) return 0;
    const std::size_t available =
        std::min<std::size_t>(length, memorySize_ - static_cast<std::size_t>(position));
    std::memcpy(dest, memory_ + position, available);
    return available;
  }
  if (length >= BUFFER_SIZE) return readFromFile(position, dest, length);

  // A buffer that stopped short holds the end of the file, so it also
  // answers for every position after its start.
  const bool known = position >= bufferStart_ &&
                     (bufferEndsFile_ || position - bufferStart_ + length <= bufferLength_);
  if (!known) {
    // With bytes 0 to 65,535 buffered, a read of 16 at 65,530 would end at 65,546, so the buffer
    // starts anew at 65,530.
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

std::size_t PositionedFile::readFromStream(std::uint64_t position, unsigned char* dest,
                                           std::size_t length) const {
  std::size_t copied = 0;
  while (copied < length && position < size_) {
    // Position 1,048,580 is byte 4 of block 1; the division holds because only the last block may
    // be short.
    const std::vector<unsigned char>& block = streamBlocks_[position / STREAM_BLOCK];
    const auto skip = static_cast<std::size_t>(position % STREAM_BLOCK);
    const std::size_t part = std::min(length - copied, block.size() - skip);
    std::memcpy(dest + copied, block.data() + skip, part);
    copied += part;
    position += part;
  }
  return copied;
}

std::size_t PositionedFile::readFromFile(std::uint64_t position, unsigned char* dest,
                                         std::size_t length) {
  // std::fseek takes a long, 32 bits on some systems: D88 offsets fit.
  if (position > static_cast<std::uint64_t>(std::numeric_limits<long>::max())) return 0;
  if (std::fseek(file_.get(), static_cast<long>(position), SEEK_SET) != 0) return 0;
  return std::fread(dest, 1, length, file_.get());
}
