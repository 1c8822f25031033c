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
  // Writes all `length` bytes and closes the file.
  bool writeAndClose(const unsigned char* data, std::size_t length, std::string& reason);

 private:
  struct Closer {
    // Closing a file that failed is all that is left to do with it.
    void operator()(std::FILE* file) const { static_cast<void>(std::fclose(file)); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
};
