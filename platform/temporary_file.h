// The one file a process writes under a temporary name and then renames
// onto its real one. Until it is renamed, an interrupt that ends the process
// removes it: SIGINT, SIGTERM and SIGHUP on POSIX; Ctrl+C, Ctrl+Break and
// the console closing on Windows. What stood under the real name stays whole.
//
// Errors are errno values on every platform, so that a reason reads the same
// everywhere. A process has at most one temporary file at a time.
#pragma once

#include <cstddef>
#include <string>

// Creates `name` for writing, only if nothing stands there (else EEXIST).
bool createTemporary(const std::string& name, int& error);
bool writeTemporary(const unsigned char* data, std::size_t length, int& error);
// Closes it and renames it onto `path`, which lies in the same folder,
// replacing what is there. On failure it is removed and `path` untouched.
bool renameTemporary(const std::string& path, int& error);
// Closes and removes it; nothing when there is none.
void removeTemporary();
