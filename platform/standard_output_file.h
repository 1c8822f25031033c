// Whether a path names the very file that standard output writes to.
#pragma once

#include <string>

// True when `path` exists and is the file, FIFO or pipe standard output is
// open on, by its identity rather than its name; false for any other file
// and for a device, which takes whatever is written to it in turn.
bool isStandardOutputFile(const std::string& path);
