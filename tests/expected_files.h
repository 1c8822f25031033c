// The files each disk must yield, written out here on their own so that a
// change to a cut list shows up as a failing test.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace d88test {

struct ExpectedFile {
  std::string name;
  int track, sector, length;
};

// The files of each disk, in the order they are cut.
inline const std::vector<ExpectedFile> DISK_A_FILES = {
    {"DRIVER", 1, 1, 4096},   {"MUS100", 4, 1, 256},  {"MUS101", 43, 11, 1280},
    {"MUS102", 45, 8, 768},   {"MUS103", 57, 3, 512}, {"MUS104", 57, 5, 1792},
    {"MUS105", 57, 12, 1280},
};
inline const std::vector<ExpectedFile> DISK_B_FILES = {
    {"MUS200", 2, 1, 768},   {"MUS201", 52, 1, 768},  {"MUS202", 52, 4, 1024},
    {"MUS203", 52, 8, 1280}, {"MUS204", 52, 13, 512}, {"MUS205", 52, 15, 768},
    {"MUS206", 41, 4, 1280}, {"MUS207", 63, 7, 1792}, {"MUS208", 53, 2, 512},
    {"MUS209", 53, 4, 768},  {"MUS210", 53, 7, 1280}, {"MUS211", 53, 12, 1024},
};
inline const std::vector<ExpectedFile> DISK_C_FILES = {{"MUS300", 4, 1, 1024}};
inline const std::vector<ExpectedFile> UTILITY_FILES = {{"MUS400", 2, 1, 768},
                                                        {"MUS401", 4, 1, 768}};

// d88info's line for a file, with `verdict` as it ends.
inline std::string fileLine(const ExpectedFile& file, const std::string& verdict) {
  return "  file " + file.name + ": track " + std::to_string(file.track) + " R " +
         std::to_string(file.sector) + ", " + std::to_string(file.length) + " bytes: " + verdict +
         "\n";
}

// The file lines of a disk, every file complete but for those in `verdicts`.
inline std::string fileLines(const std::vector<ExpectedFile>& files,
                             const std::map<std::string, std::string>& verdicts = {}) {
  std::string lines;
  for (const ExpectedFile& file : files) {
    const auto found = verdicts.find(file.name);
    lines += fileLine(file, found == verdicts.end() ? "complete" : found->second);
  }
  return lines;
}

}  // namespace d88test
