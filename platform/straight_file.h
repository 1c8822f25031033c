// A device, FIFO or socket written as it is: no temporary file beside it and
// no rename onto it, which would replace it by a file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

class StraightFile {
 public:
  // Opens `path` (UTF-8) for writing; on failure `reason` gives the
  // system's word.
  bool open(const std::string& path, std::string& reason);
  // Writes all `length` bytes, as they come; a failure is kept and told by
  // close, and nothing more is written after it.
  void write(const unsigned char* data, std::size_t length);
  // Closes the file; false, with the reason of the first failure, when a
  // write or the closing failed.
  bool close(std::string& reason);

 private:
  struct Closer {
    // Closing a file that failed is all that is left to do with it.
    void operator()(std::FILE* file) const { static_cast<void>(std::fclose(file)); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  int failure_ = 0;  // the errno of the first failed write
};
