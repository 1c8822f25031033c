#include "platform/reserved_names.h"

#include "catalog/catalog.h"

#ifdef _WIN32

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>

#include "platform/native_path.h"

namespace {

// Windows takes a device's name before the first dot of the last name, with
// trailing spaces dropped: "con", "Con.d88" and "CON .txt" are all CON.
std::string deviceWord(const std::string& path) {
  std::string word = path.substr(nameStart(path));
  word = word.substr(0, word.find('.'));
  word.erase(word.find_last_not_of(' ') + 1);
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return word;
}

// The null device, which is written as /dev/null is, is not among them. A
// port's number is a digit 0 to 9 or, on current Windows, a superscript
// one, two or three (UTF-8 here).
bool isDeviceWord(const std::string& word) {
  static const char* const DEVICES[] = {"CON", "PRN", "AUX", "CONIN$", "CONOUT$"};
  if (std::find(std::begin(DEVICES), std::end(DEVICES), word) != std::end(DEVICES)) return true;
  if (word.compare(0, 3, "COM") != 0 && word.compare(0, 3, "LPT") != 0) return false;
  const std::string number = word.substr(3);
  static const char* const SUPERSCRIPTS[] = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
  return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') ||
         std::find(std::begin(SUPERSCRIPTS), std::end(SUPERSCRIPTS), number) !=
             std::end(SUPERSCRIPTS);
}

// A colon is a drive's only right after its letter at the start, or after
// a prefix that asks for a path as it is (\\?\) or in the device
// namespace (\\.\), which is taken apart first.
bool colonOfADrive(const std::string& path, std::size_t colon) {
  const bool prefixed = path.rfind("\\\\?\\", 0) == 0 || path.rfind("\\\\.\\", 0) == 0;
  const std::size_t letter = prefixed ? 4 : 0;
  return colon == letter + 1 && std::isalpha(static_cast<unsigned char>(path[letter])) != 0;
}

}  // namespace

// "nul.d88" in any folder is the device too, but only NUL itself opens it on
// every Windows.
bool namesNullDevice(const std::string& path, std::string& device) {
  if (deviceWord(path) != "NUL") return false;
  device = "NUL";
  return true;
}

bool namesAFile(const std::string& path, std::string& reason) {
  for (std::size_t colon = path.find(':'); colon != std::string::npos;
       colon = path.find(':', colon + 1)) {
    if (colonOfADrive(path, colon)) continue;
    reason = catalogMessage("':' names a stream of a file on Windows");
    return false;
  }
  if (!isDeviceWord(deviceWord(path))) return true;
  reason = catalogMessage("a device name on Windows");
  return false;
}

#else

bool namesNullDevice(const std::string&, std::string&) { return false; }

bool namesAFile(const std::string&, std::string&) { return true; }

#endif
