// A read-only file read by absolute position, through one buffer of its own.
//
// Every read names the position it starts at, so no read depends on where an
// earlier one stopped. A read that falls inside the bytes already buffered is
// served from memory; any other read refills the buffer from that position,
// which costs one seek and one read of the operating system.
//
// A pipe, a FIFO or a device tells no length and cannot seek, so such a file
// is read whole when it is opened and then answers from memory like any other,
// kept in blocks of a fixed size so that it takes no more memory than its
// length and a block, never a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class PositionedFile {
 public:
  static constexpr std::size_t BUFFER_SIZE = std::size_t{64} * 1024;
  // The most a file that is not a regular file may give.
  static constexpr std::uint64_t MAX_STREAM_SIZE = std::uint64_t{1} << 30;
  // The blocks a stream is kept in.
  static constexpr std::size_t STREAM_BLOCK = std::size_t{1} << 20;

  // Opens `path` (UTF-8) for binary reading. A directory counts as a file that
  // cannot be opened, and so does one that is not a regular file whose bytes
  // cannot all be read or number more than `streamLimit`. On failure
  // `reason` tells why, in the catalog's English.
  bool open(const char* path, std::string& reason, std::uint64_t streamLimit = MAX_STREAM_SIZE);
  // Reads `size` bytes at `data` as the file, which must outlive the reads.
  void openMemory(const unsigned char* data, std::size_t size);
  void close();
  bool isOpen() const { return file_ != nullptr || inMemory_; }
  // The file's length in bytes when it was opened.
  std::uint64_t size() const { return size_; }

  // Copies up to `length` bytes that start at `position` into `dest` and
  // returns how many arrived; fewer than asked means the file ended.
  std::size_t readAt(std::uint64_t position, unsigned char* dest, std::size_t length);

 private:
  std::size_t readFromFile(std::uint64_t position, unsigned char* dest, std::size_t length);
  std::size_t readFromStream(std::uint64_t position, unsigned char* dest, std::size_t length) const;
  bool readWhole(std::uint64_t limit, std::string& reason);

  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  // Unbuffered, so that buffer_ alone decides what reaches the operating
  // system and every library reads a whole block in one request.
  std::unique_ptr<std::FILE, Closer> file_;
  bool inMemory_ = false;
  const unsigned char* memory_ = nullptr;
  std::size_t memorySize_ = 0;
  // What a stream gave, owned here: full blocks of STREAM_BLOCK bytes but
  // the last.
  std::vector<std::vector<unsigned char>> streamBlocks_;
  std::uint64_t size_ = 0;
  std::vector<unsigned char> buffer_;
  std::uint64_t bufferStart_ = 0;
  std::size_t bufferLength_ = 0;
  bool bufferEndsFile_ = false;
};

// The reason of an open refused for a stream of more than
// PositionedFile::MAX_STREAM_SIZE bytes: "larger than 1 GiB", a message of
// the catalog, which the tools show in the reader's language.
std::string streamTooLargeReason();
