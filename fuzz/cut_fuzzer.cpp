// Runs d88cut's whole recognition and cut flow on arbitrary bytes, image by
// image, writing into a scratch directory, and checks for each image that
// d88cut printed and wrote exactly what d88info's file preview said it
// would, that every file has the length of its cut, and that no temporary
// file is left behind. It works in a scratch directory of its own, so give
// it corpus paths that are absolute.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "d88/d88_reader.h"
#include "extract/console_output.h"
#include "extract/console_texts.h"
#include "extract/file_preview.h"
#include "extract/image_loop.h"
#include "extract/recognition.h"
#include "extract/staging_buffer.h"
#include "fuzz_input.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// The length of each file the tool may write, stated here on its own.
const std::map<std::string, std::uintmax_t> CUT_LENGTHS = {
    {"DRIVER", 4096}, {"MUS100", 256},  {"MUS101", 1280}, {"MUS102", 768},  {"MUS103", 512},
    {"MUS104", 1792}, {"MUS105", 1280}, {"MUS200", 768},  {"MUS201", 768},  {"MUS202", 1024},
    {"MUS203", 1280}, {"MUS204", 512},  {"MUS205", 768},  {"MUS206", 1280}, {"MUS207", 1792},
    {"MUS208", 512},  {"MUS209", 768},  {"MUS210", 1280}, {"MUS211", 1024}, {"MUS300", 1024},
    {"MUS400", 768},  {"MUS401", 768},
};

// d88cut's console as one log of both streams, as a user's shared log would
// have them, and its files written as d88cut writes them.
class LoggedOutput : public ConsoleOutput {
 public:
  void out(const std::string& text) override { log += text; }
  void err(const std::string& text) override { log += text; }
  std::string log;
};

const std::string& scratchOut() {
  static const std::string made = [] {
    const std::string out = fuzz::scratchDirectory() + "/out";
    std::filesystem::create_directory(out);
    require(chdir(out.c_str()) == 0);
    return out;
  }();
  return made;
}

unsigned char stagingBuffer[STAGING_BUFFER_SIZE];

// Runs d88cut on image `index` and returns all it printed.
std::string cutAndCapture(D88Reader& reader, int index) {
  LoggedOutput output;
  cutImage(reader, index, output, stagingBuffer);
  return output.log;
}

std::string formatted(const char* format, const char* name) {
  char text[256];
  std::snprintf(text, sizeof text, format, name);
  return text;
}

std::string damagedWarning(const FilePreview& file) {
  char text[256];
  std::snprintf(text, sizeof text, DAMAGED_CUT_TEXT, file.cut.name, file.got,
                file.cut.entry.length);
  return text;
}

std::string readErrorsWarning(const FilePreview& file) {
  const int errors = file.readErrors();
  const std::size_t sectors = file.chunkFlags.size();
  char text[256];
  std::snprintf(text, sizeof text, READ_ERRORS_TEXT, file.cut.name,
                readErrorWords(errors, sectors).c_str());
  return text;
}

// What d88cut must print and leave for one image, from d88info's preview.
void checkImage(D88Reader& reader, int index) {
  unsigned char idSector[ID_READ_LENGTH];
  const Identification id = identifyImage(reader, index, idSector);
  std::string expected;
  std::map<std::string, std::uintmax_t> files;
  if (id.kind != nullptr) {
    expected = formatted(RECOGNISED_TEXT, id.kind->displayName);
    for (const FilePreview& file : previewFiles(reader, id.kind->kind)) {
      if (file.verdict == CutResult::NothingRead) {
        expected += formatted(NOT_CUT_TEXT, file.cut.name);
        continue;
      }
      expected += formatted(CUTTING_TEXT, file.cut.name);
      if (file.verdict == CutResult::Damaged) expected += damagedWarning(file);
      if (file.readErrors() > 0) expected += readErrorsWarning(file);
      files[file.cut.name] = static_cast<std::uintmax_t>(file.cut.entry.length);
    }
  }

  require(cutAndCapture(reader, index) == expected);
  for (const auto& entry : std::filesystem::directory_iterator(scratchOut())) {
    const std::string name = entry.path().filename().string();
    const auto length = CUT_LENGTHS.find(name);
    const auto previewed = files.find(name);
    require(length != CUT_LENGTHS.end() && previewed != files.end() &&
            entry.file_size() == length->second && length->second == previewed->second);
    files.erase(previewed);
    std::filesystem::remove(entry.path());
  }
  require(files.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scratchOut();
  const std::string path = fuzz::writeInput(data, size);
  D88Reader reader;
  require(reader.open(path.c_str()));
  for (int i = 0; i < reader.imageCount(); ++i) checkImage(reader, i);
  return 0;
}
