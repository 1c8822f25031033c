// Where a write to a path lands, asked of the file system before anything
// is written.
#pragma once

#include <string>

// The file that a write to `path` (UTF-8) reaches: `target`, where its
// symbolic links lead (it need not exist yet), and `direct` when that is an
// existing file that is not a regular one (a device, a FIFO, a socket),
// which is written straight to. A descriptor of this process (/dev/fd/N,
// /proc/self/fd/N, /dev/stdout, /dev/stderr) and a link of /proc, whose
// text names no path (pipe:[N], socket:[N], a deleted file), are written
// straight through, never followed. On POSIX a link is followed only when
// it belongs to the user running the tool. False, with the reason, for a
// link that another user owns ("a link that another user owns", a message
// of the catalog), for links that lead round in a circle or too far, and
// for a folder.
bool findWrittenFile(const std::string& path, std::string& target, bool& direct,
                     std::string& reason);

// True, with the descriptor, when `path` names one of this process's open
// descriptors as the system's own names for them do: /dev/fd/N,
// /proc/self/fd/N, /dev/stdin, /dev/stdout and /dev/stderr (POSIX).
bool namesOwnDescriptor(const std::string& path, int& descriptor);
