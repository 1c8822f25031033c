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

// The null device, which is written as /dev/null is, is not among them.
bool isDeviceWord(const std::string& word) {
  static const char* const DEVICES[] = {"CON", "PRN", "AUX", "CONIN$", "CONOUT$"};
  if (std::find(std::begin(DEVICES), std::end(DEVICES), word) != std::end(DEVICES)) return true;
  return word.size() == 4 && (word.compare(0, 3, "COM") == 0 || word.compare(0, 3, "LPT") == 0) &&
         word[3] >= '1' && word[3] <= '9';
}

// A colon is a drive's only right after its letter at the start, or after
// the \\?\ that asks for a path as it is.
bool colonOfADrive(const std::string& path, std::size_t colon) {
  const std::size_t letter = path.rfind("\\\\?\\", 0) == 0 ? 4 : 0;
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
