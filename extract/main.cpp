// d88cut: cuts the data files of four known disks out of a D88 file.
//
// Visits every image of the file, recognises Disk A, Disk B, Disk C and
// Utility Vol.1 by one identification byte, and writes each recognised
// disk's files into the current directory.
#include <cstdio>
#include <cstring>

#include "d88/d88_reader.h"
#include "extract/console_output.h"
#include "extract/console_texts.h"
#include "extract/image_loop.h"
#include "extract/staging_buffer.h"

namespace {

D88Reader reader;

// Receives every sector d88cut reads; all zero at start, never cleared.
unsigned char stagingBuffer[STAGING_BUFFER_SIZE];

// Only the one argument is an option: any other argument list is read as
// it always was, so a file named --help is reached as ./--help.
bool isOnlyArgument(int argc, char** argv, const char* option) {
  return argc == 2 && std::strcmp(argv[1], option) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (isOnlyArgument(argc, argv, "--help")) {
    std::fputs(HELP_TEXT, stdout);
    return 0;
  }
  if (isOnlyArgument(argc, argv, "--version")) {
    std::fputs("d88cut " D88CUT_VERSION "\n", stdout);
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, USAGE_TEXT, argc > 0 && argv[0] != nullptr ? argv[0] : "d88cut");
    return 1;
  }
  if (!reader.open(argv[1])) {
    std::fputs(OPEN_FAILED_TEXT, stderr);
    return 1;
  }
  ConsoleOutput output;
  return cutAllImages(reader, output, stagingBuffer);
}
