// Words and numbers as the text report and JSON both write them.
#pragma once

#include <string>
#include <vector>

#include "catalog/language.h"

// A disk name with printable ASCII as it is, `"` and `\` escaped with a
// backslash and every other byte as \xNN.
std::string escapeName(const std::string& name);

// A path, or a message that holds paths, as a terminal can show it without
// being moved or recoloured by it: the bytes 0x00-0x1F and 0x7F as \xNN,
// every other byte as it is (a UTF-8 name stays readable).
std::string printablePath(const std::string& path);

// "2D", "2DD", "2HD", "1D", "1DD" or "unknown", a message of the catalog.
const char* mediaName(int mediaType);

// Ascending numbers as ranges: "0-3, 5, 8-79"; "none" when there are none.
std::string formatRanges(const std::vector<int>& numbers, Language language);
