// The one file a process writes under a temporary name and then renames
// onto its real one. Until it is renamed, an interrupt that ends the process
// removes it (platform/interrupt_cleanup); what stood under the real name
// stays whole. One implementation per system: temporary_file_posix.cpp and
// temporary_file_windows.cpp.
//
// A failure gives the system's reason in the C library's words on every
// platform, so that it reads the same everywhere. A process has at most one
// temporary file at a time.
#pragma once

#include <cstddef>
#include <string>

// Creates `name` for writing, only if nothing stands there (else `taken`), to
// be renamed onto `target`, which lies in the same folder. The file that
// stands at `target` lends it its permissions (on POSIX the mode but its
// set-user and set-group bits, and owner and group where the process may
// set them; on Windows the read-only attribute), so that replacing a private
// file never exposes it; with none there, or a symbolic link (on POSIX,
// which is never followed), it gets a new file's usual mode.
bool createTemporary(const std::string& name, const std::string& target, bool& taken,
                     std::string& reason);
bool writeTemporary(const unsigned char* data, std::size_t length, std::string& reason);
// Closes it and renames it onto its target, replacing what is there. On
// failure it is removed and the target untouched.
bool renameTemporary(std::string& reason);
// Closes and removes it; nothing when there is none.
void removeTemporary();
