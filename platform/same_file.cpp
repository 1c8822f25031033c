#include "platform/same_file.h"

#include <filesystem>
#include <system_error>

#include "platform/native_path.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

bool sameFile(const std::string& one, const std::string& other) {
  if (one == other) return true;
    // Two names of which one cannot be looked at are not known to be one file.
#ifdef _WIN32
  std::error_code ignored;
  return std::filesystem::equivalent(nativePath(one), nativePath(other), ignored);
#else
  // The device and inode numbers, which tell every kind of file apart: the
  // standard library's answer is no for two names of one FIFO or device.
  struct stat first;
  struct stat second;
  return stat(one.c_str(), &first) == 0 && stat(other.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
#endif
}
