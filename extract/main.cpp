// d88cut: cuts the data files of four known disks out of a D88 file.
//
// Visits every image of the file, recognises Disk A, Disk B, Disk C and
// Utility Vol.1 by one identification byte, and writes each recognised
// disk's files into the current directory.
#include <cstdio>

#include "d88/d88_reader.h"
#include "extract/console_texts.h"
#include "extract/image_loop.h"

namespace {

D88Reader reader;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, USAGE_TEXT, argc > 0 && argv[0] != nullptr ? argv[0] : "d88cut");
    return 1;
  }
  if (!reader.open(argv[1])) {
    std::fputs(OPEN_FAILED_TEXT, stderr);
    return 1;
  }
  return cutAllImages(reader) ? 0 : 1;
}
