// Writes D88 files to try the tools on: by default one file holding the
// four disks with made-up contents and one image that is none of them; with
// --damaged, two dumps of Disk A, each broken where the other is whole, to
// try d88merge on.
#include <cstdio>
#include <cstring>

#include "d88_writer.h"

using namespace d88test;

namespace {

bool write(const char* program, const char* path, const Bytes& bytes) {
  if (writeFile(path, bytes)) return true;
  std::fprintf(stderr, "%s: cannot write %s\n", program, path);
  return false;
}

// The first dump's drive got a data CRC error in DRIVER and lost a sector of
// MUS103; the second's cut a sector of MUS101 short, lost one of MUS104 and
// found no address mark for MUS100's.
bool writeDamagedDumps(const char* program, const char* first, const char* second) {
  ImageSpec one = standardDisk('A', "SAMPLE DISK A");
  findSector(one, 1, 7)->status = 0xB0;
  removeSector(one, 57, 4);
  ImageSpec two = standardDisk('A', "SAMPLE DISK A");
  findSector(two, 43, 12)->data.resize(100);
  removeSector(two, 57, 8);
  findSector(two, 4, 1)->status = 0xE0;
  return write(program, first, buildImage(one)) && write(program, second, buildImage(two));
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = argc > 0 ? argv[0] : "make_sample";
  if (argc == 4 && std::strcmp(argv[1], "--damaged") == 0)
    return writeDamagedDumps(program, argv[2], argv[3]) ? 0 : 1;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.d88\n       %s --damaged FIRST.d88 SECOND.d88\n",
                 program, program);
    return 1;
  }
  const Bytes file = buildFile({
      standardDisk('A', "SAMPLE DISK A"),
      standardDisk('B', "SAMPLE DISK B"),
      standardDisk('Z', "SOMETHING ELSE"),
      standardDisk('C', "SAMPLE DISK C"),
      standardDisk('U', "SAMPLE UTILITY"),
  });
  return write(program, argv[1], file) ? 0 : 1;
}
