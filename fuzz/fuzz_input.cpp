#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>

#include "scratch_dir.h"

namespace fuzz {

const std::string& scratchDirectory() {
  // Removed when the process exits normally, as a fuzzer does at the end of
  // its time.
  static const d88test::ScratchDir scratch;
  return scratch.path();
}

std::string writeInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = scratchDirectory() + "/input.d88";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
    std::abort();
  return path;
}

}  // namespace fuzz
