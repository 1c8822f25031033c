/*
 * Keeps a cut's files in a list searched by name: a new name is appended, a known one gets new
 * bytes, and success is returned.
 */
#include "web/memory_output.h"

#include <algorithm>

bool MemoryOutput::writeFile(const std::string& name, const unsigned char* data, std::size_t length,
                             std::string& /*reason*/) {
  auto file = std::find_if(files_.begin(), files_.end(),
                           [&](const MemoryFile& f) { return f.name == name; });
  if (file == files_.end()) file = files_.insert(files_.end(), MemoryFile{name, {}});
  file->bytes.assign(data, data + length);
  return true;
}
