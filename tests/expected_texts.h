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

// The usage error, with the program name as invoked.
inline std::string usage(const std::string& program) {
  return "Usage: " + program + " [d88file]\n";
}

// The warnings on standard error: a file whose first sector is missing, a
// run that stopped after `got` of `length` bytes, and a file cut from
// sectors the dump could not read, with `counts` such as "read errors in 2
// of 5 sectors".
inline std::string notCutWarning(const std::string& name) {
  return "warning: " + name + ": its first sector is missing, not cut\n";
}
inline std::string damagedWarning(const std::string& name, const std::string& got,
                                  const std::string& length) {
  return "warning: " + name + ": only " + got + " of " + length +
         " bytes could be read, the rest is zero-filled\n";
}
inline std::string damagedWarning(const std::string& name, int got, int length) {
  return damagedWarning(name, std::to_string(got), std::to_string(length));
}
inline std::string readErrorsWarning(const std::string& name, const std::string& counts) {
  return "warning: " + name + ": " + counts + ", written as the dump holds it\n";
}

}  // namespace d88test
