#include "catalog/system_words.h"

#include "catalog/catalog.h"

namespace {

// The C library's words (strerror's, the same on every system the tools
// build for) for what a user meets most when a file will not open or write,
// every reason a write of OUT can meet among them.
constexpr const char* SYSTEM_REASONS[] = {
    catalogMessage("No such file or directory"),
    catalogMessage("Permission denied"),
    catalogMessage("Is a directory"),
    catalogMessage("Not a directory"),
    catalogMessage("No space left on device"),
    catalogMessage("Read-only file system"),
    catalogMessage("File too large"),
    catalogMessage("File name too long"),
    catalogMessage("Input/output error"),
    catalogMessage("Too many levels of symbolic links"),
    catalogMessage("Broken pipe"),
    catalogMessage("Operation not permitted"),
    catalogMessage("No such device or address"),
    catalogMessage("Device or resource busy"),
    catalogMessage("Text file busy"),
    catalogMessage("Disk quota exceeded"),
    catalogMessage("Cannot allocate memory"),
};

}  // namespace

std::string reasonIn(Language language, const std::string& reason) {
  for (const char* known : SYSTEM_REASONS)
    if (reason == known) return translate(language, known);
  // The reader's and the platform's own reasons are messages of the
  // catalog too; any other stays as the system gave it.
  return translate(language, reason.c_str());
}
