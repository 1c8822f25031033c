// Writing an output file so that a reader of the file never sees it half
// written, and a failure never damages what was there before.
#pragma once

#include <cstddef>
#include <string>

// Writes `length` bytes of `data` to `name` in the current directory: into a
// fresh temporary file first, renamed onto `name` once it is complete. On
// failure returns false with the system's reason in `reason`; the temporary
// file is gone and whatever stood under `name` is untouched.
bool replaceFile(const std::string& name, const unsigned char* data, std::size_t length,
                 std::string& reason);
