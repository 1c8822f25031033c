// Writing an output file so that a reader of the file never sees it half
// written, and a failure never damages what was there before.
#pragma once

#include <cstddef>
#include <string>

// A file written under a fresh temporary name beside `path` and renamed onto
// it once complete, with the permissions of the file it replaces. Until then
// an interrupt that ends the process removes the temporary file
// (platform/temporary_file), and so does abandoning it or destroying the
// object. A process has at most one open at a time. Paths are UTF-8 on every
// platform.
class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary file; on failure `reason` gives the system's word.
  bool create(const std::string& path, std::string& reason);
  // Appends bytes; a failure is kept and reported by commit.
  bool write(const unsigned char* data, std::size_t length);
  // Closes the file and renames it onto the path. On failure the temporary
  // file is gone and whatever stood under the path is untouched.
  bool commit(std::string& reason);
  // Removes the temporary file; the path is untouched.
  void abandon();

 private:
  bool open_ = false;
  std::string failure_;  // why a write failed, told by commit
};

// Writes `length` bytes of `data` to `path` through a ReplacingFile. On
// failure returns false with the system's reason in `reason`.
bool replaceFile(const std::string& path, const unsigned char* data, std::size_t length,
                 std::string& reason);
