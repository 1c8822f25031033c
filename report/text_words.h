// Words and numbers as the text report and JSON both write them.
#pragma once

#include <string>
#include <vector>

// A disk name with printable ASCII as it is, `"` and `\` escaped with a
// backslash and every other byte as \xNN.
std::string escapeName(const std::string& name);

// "2D", "2DD", "2HD", "1D", "1DD" or "unknown".
const char* mediaName(int mediaType);

// Ascending numbers as ranges: "0-3, 5, 8-79"; "none" when there are none.
std::string formatRanges(const std::vector<int>& numbers);
