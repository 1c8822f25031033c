// d88cut: cuts the data files of four known disks out of a D88 file.
//
// Visits every image of the file, recognises Disk A, Disk B, Disk C and
// Utility Vol.1 by one identification byte, and writes each recognised
// disk's files into the current directory.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "d88/d88_reader.h"
#include "extract/console_output.h"
#include "extract/console_texts.h"
#include "extract/image_loop.h"
#include "extract/staging_buffer.h"
#include "formats/disk_file.h"
#include "frontend/memory_guard.h"
#include "frontend/tool_arguments.h"
#include "frontend/tool_output.h"

namespace {

D88Reader reader;
// What the reader reads when the file is of another format than D88.
DiskFile file;

// Receives every sector d88cut reads: the identification sectors, and each
// cut's run, which clears the bytes it reads into first.
unsigned char stagingBuffer[STAGING_BUFFER_SIZE];

// d88cut's texts are the same bytes whatever the locale; it never asks.
constexpr Language TEXTS = Language::English;

int cut(int argc, char** argv, MemoryWatch& watch) {
  const std::vector<std::string> words = toolArguments(argc, argv);
  // A word is an option only as the one argument: any other argument list is
  // the usage error, and a file named --help is reached as ./--help.
  HelpOrVersion asked;
  if (words.size() == 1) static_cast<void>(takeHelpOrVersion(words[0], asked));  // sets `asked`
  int status = 0;
  if (answerCommandLine("", asked, "d88cut", HELP_TEXT, TEXTS, status)) return status;
  if (words.size() != 1) {
    const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "d88cut";
    std::vector<char> usage(std::strlen(USAGE_TEXT) + std::strlen(program));
    std::snprintf(usage.data(), usage.size(), USAGE_TEXT, program);
    writeErrorBytes(usage.data());
    return 1;
  }
  watch.path = words[0];
  if (!openDiskFile(words[0].c_str(), reader, file)) {
    writeErrorBytes(OPEN_FAILED_TEXT);
    return 1;
  }
  ConsoleOutput output;
  return finishRun("d88cut", cutAllImages(reader, output, stagingBuffer), TEXTS);
}

}  // namespace

int main(int argc, char** argv) {
  MemoryWatch watch;
  return guardMemory("d88cut", TEXTS, watch, [&] { return cut(argc, argv, watch); });
}
