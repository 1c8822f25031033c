// Whether a path names the very file that standard output writes to.
#pragma once

#include <string>

// True when `path` exists and is the file (or device) standard output is
// open on, by its identity on disk rather than its name; false for a
// console, a pipe or any other file.
bool isStandardOutputFile(const std::string& path);
