// Runs d88cut's whole recognition and cut flow on arbitrary bytes, writing
// into a scratch directory, and checks that every file written has exactly
// the length of its cut and that no temporary file is left behind. It works
// in a scratch directory of its own, so give it corpus paths that are absolute.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "d88/d88_reader.h"
#include "extract/image_loop.h"
#include "fuzz_input.h"

namespace {

// The length of each file the tool may write, stated here on its own.
const std::map<std::string, std::uintmax_t> CUT_LENGTHS = {
    {"DRIVER", 4096}, {"MUS100", 256},  {"MUS101", 1280}, {"MUS102", 768},  {"MUS103", 512},
    {"MUS104", 1792}, {"MUS105", 1280}, {"MUS200", 768},  {"MUS201", 768},  {"MUS202", 1024},
    {"MUS203", 1280}, {"MUS204", 512},  {"MUS205", 768},  {"MUS206", 1280}, {"MUS207", 1792},
    {"MUS208", 512},  {"MUS209", 768},  {"MUS210", 1280}, {"MUS211", 1024}, {"MUS300", 1024},
    {"MUS400", 768},  {"MUS401", 768},
};

const std::string& outputDirectory() {
  static const std::string path = [] {
    std::string dir = fuzz::scratchDirectory() + "/out";
    std::filesystem::create_directory(dir);
    if (chdir(dir.c_str()) != 0) std::abort();
    // The cut lines would drown the fuzzer's own report.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    return dir;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& out = outputDirectory();
  const std::string path = fuzz::writeInput(data, size);
  D88Reader reader;
  if (!reader.open(path.c_str())) std::abort();
  cutAllImages(reader);

  for (const auto& entry : std::filesystem::directory_iterator(out)) {
    const std::string name = entry.path().filename().string();
    const auto expected = CUT_LENGTHS.find(name);
    if (expected == CUT_LENGTHS.end() || entry.file_size() != expected->second) std::abort();
    std::filesystem::remove(entry.path());
  }
  return 0;
}
