// d88cut: cuts the data files of four known disks out of a D88 file.
//
// Visits every image of the file, recognises Disk A, Disk B, Disk C and
// Utility Vol.1 by one identification byte, and writes each recognised
// disk's files into the current directory.
#include <cstdio>

#include "d88/d88_reader.h"
#include "extract/console_texts.h"
#include "extract/cut_lists.h"
#include "extract/recognition.h"
#include "extract/staging_buffer.h"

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

  bool clean = true;
  for (int i = 0; i < reader.imageCount(); ++i) {
    const Identification id = identifyImage(reader, i, stagingBuffer);
    if (id.kind == nullptr) continue;
    std::printf(RECOGNISED_TEXT, id.kind->displayName);
    clean = cutDisk(reader, id.kind->kind) && clean;
  }
  return clean ? 0 : 1;
}
