// Names that Windows keeps for itself wherever they stand: devices (CON,
// NUL, COM0 to COM9, COM¹ to COM³, LPT likewise, ... with any extension, in
// any case) and a colon that starts the name of a stream of a file, after a
// drive's, a \\?\ or \\.\ prefix included. Elsewhere every name is a file's.
#pragma once

#include <string>

// True when `path` names Windows' null device, its /dev/null, with the name
// that opens it in `device`.
bool namesNullDevice(const std::string& path, std::string& device);

// False, with why in `reason`, when writing `path` would reach a device
// other than the null device, or a stream of a file instead of a file. The
// reason is a message of the catalog, in English.
bool namesAFile(const std::string& path, std::string& reason);
