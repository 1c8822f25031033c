// Whether two names are one file, as the system sees it.
#pragma once

#include <string>

// The same path, or the same file under another name (a hard or symbolic
// link). Paths are UTF-8.
bool sameFile(const std::string& one, const std::string& other);
