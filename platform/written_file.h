// Where a write to a path lands, asked of the file system before anything
// is written.
#pragma once

#include <string>

// The file that a write to `path` (UTF-8) reaches: `target`, where its
// symbolic links lead (it need not exist yet), and `direct` when that is an
// existing file that is not a regular one (a device, a FIFO, a socket),
// which is written straight to. False, with the system's reason, for links
// that lead round in a circle or too far, and for a folder.
bool findWrittenFile(const std::string& path, std::string& target, bool& direct,
                     std::string& reason);
