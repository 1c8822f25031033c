// A file read through the C library, with the system's words for a failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Opens `path` (UTF-8) for binary reading, unbuffered, and tells whether it
// is a regular file (a file whose status cannot be read is taken for one).
// nullptr, with the system's reason, when it cannot be opened; a folder
// counts as a file that cannot be opened.
std::FILE* openForReading(const std::string& path, bool& regular, std::string& reason);

// The length of the regular file at `path`; 0 when it cannot be told.
std::uint64_t fileLength(const std::string& path);

// Reads up to `length` bytes into `dest`; `got` says how many arrived.
// False, with the system's reason, when the read failed; fewer bytes than
// asked with true means the file ended.
bool readSome(std::FILE* file, unsigned char* dest, std::size_t length, std::size_t& got,
              std::string& reason);
