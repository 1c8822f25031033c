// Writes D88 files to try the tools on: by default one file holding the
// four disks with made-up contents and one image that is none of them; with
// --damaged, two dumps of Disk A, each broken where the other is whole, to
// try d88merge on; with --examples, every dump that the examples of the
// README and the man pages show.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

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
  ImageLayout one = standardDisk('A', "SAMPLE DISK A");
  findSector(one, 1, 7)->status = 0xB0;
  removeSector(one, 57, 4);
  ImageLayout two = standardDisk('A', "SAMPLE DISK A");
  findSector(two, 43, 12)->data.resize(100);
  removeSector(two, 57, 8);
  findSector(two, 4, 1)->status = 0xE0;
  return write(program, first, buildImage(one)) && write(program, second, buildImage(two));
}

Bytes sampleFile() {
  return buildFile({
      standardDisk('A', "SAMPLE DISK A"),
      standardDisk('B', "SAMPLE DISK B"),
      standardDisk('Z', "SOMETHING ELSE"),
      standardDisk('C', "SAMPLE DISK C"),
      standardDisk('U', "SAMPLE UTILITY"),
  });
}

// A Disk A that lost sector R 4 of track 57, in MUS103, and whose drive got
// a data CRC error on R 12 of track 43, in MUS101, and on R 5 of track 30,
// in no file.
ImageLayout badDiskA() {
  ImageLayout disk = standardDisk('A', "DISK A");
  removeSector(disk, 57, 4);
  findSector(disk, 43, 12)->status = 0xB0;
  findSector(disk, 30, 5)->status = 0xB0;
  return disk;
}

// A file of two images that are none of the four: one whose identification
// byte is 0xE5, as a formatted disk holds, and one without sector 16 on
// track 0.
Bytes gameFile() {
  ImageLayout noId = standardDisk(0xE5, "GAME DISK 2");
  removeSector(noId, 0, 16);
  return buildFile({standardDisk(0xE5, "GAME"), noId});
}

// Every dump that the examples of the README and the man pages show, under
// the names they give it, in `folder` (which must exist).
bool writeExamples(const char* program, const std::string& folder) {
  ImageLayout crc = standardDisk('B', "DISK B");
  findSector(crc, 52, 2)->status = 0xB0;  // in MUS201
  const std::string disks = folder + "/disks";
  std::error_code ignored;
  std::filesystem::create_directory(disks, ignored);
  const auto at = [&](const char* name) { return folder + "/" + name; };
  return write(program, at("sample.d88").c_str(), sampleFile()) &&
         writeDamagedDumps(program, at("a1.d88").c_str(), at("a2.d88").c_str()) &&
         write(program, at("a-bad.d88").c_str(), buildImage(badDiskA())) &&
         write(program, at("b-crc.d88").c_str(), buildImage(crc)) &&
         write(program, at("disks.d88").c_str(),
               buildFile({standardDisk('A', "DISK A"), standardDisk(0xE5, "GAME")})) &&
         write(program, at("disks/a-bad.d88").c_str(), buildImage(badDiskA())) &&
         write(program, at("disks/b.d88").c_str(), buildImage(standardDisk('B', "DISK B"))) &&
         write(program, at("disks/game.d88").c_str(), gameFile()) &&
         write(program, at("disks/empty.d88").c_str(), {});
}

void printUsage(std::FILE* stream, const char* program) {
  std::fprintf(stream,
               "usage: %s OUTPUT.d88\n       %s --damaged FIRST.d88 SECOND.d88\n"
               "       %s --examples FOLDER\n       %s --help\n",
               program, program, program, program);
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = argc > 0 ? argv[0] : "make_sample";
  // Asked for, the usage is the answer; a sample named like an option is
  // written as ./--help.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    printUsage(stdout, program);
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "--damaged") == 0)
    return writeDamagedDumps(program, argv[2], argv[3]) ? 0 : 1;
  if (argc == 3 && std::strcmp(argv[1], "--examples") == 0)
    return writeExamples(program, argv[2]) ? 0 : 1;
  if (argc != 2) {
    printUsage(stderr, program);
    return 1;
  }
  return write(program, argv[1], sampleFile()) ? 0 : 1;
}
