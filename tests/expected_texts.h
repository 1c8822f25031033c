// What d88cut must print, as bytes, written out here on their own so that a
// change to the tool's texts shows up as a failing test.
#pragma once

#include <string>

namespace d88test {

// "を認識しました.\n"
inline const std::string RECOGNISED_SUFFIX =
    "\x82\xF0\x94\x46\x8E\xAF\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x2E\x0A";
// "ファイルをオープンできません.\n"
inline const std::string OPEN_FAILED =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x83\x49\x81\x5B\x83\x76\x83\x93\x82\xC5\x82\xAB"
    "\x82\xDC\x82\xB9\x82\xF1\x2E\x0A";

inline std::string recognised(const std::string& disk) { return disk + " " + RECOGNISED_SUFFIX; }
inline std::string cutting(const std::string& name) { return "cutting ... " + name + "\n"; }

}  // namespace d88test
