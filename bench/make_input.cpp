// Writes a benchmark input: COUNT images back to back in one file, each a
// Disk B or (with "other") a disk that is none of the four; or (with
// "collection") COUNT files of one image each in a folder, a mix of the four
// disks, damaged ones and other disks; or (with "dumps") three dumps of COUNT
// Disk B images in a folder, dump1.d88 to dump3.d88, each damaged in other
// places; or (with "chain", "midwalk" and "midwalk-control") COUNT images
// that are costly to read sector by sector.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "d88/d88_reader.h"
#include "d88_writer.h"
#include "flux_builder.h"

namespace {

using d88test::ImageLayout;
using d88test::standardDisk;

// The kinds of disk in a collection, in turn.
ImageLayout collectionDisk(int i) {
  switch (i % 8) {
    case 0:
      return standardDisk('A');
    case 1:
      return standardDisk('B');
    case 2:
      return standardDisk('C');
    case 3:
      return standardDisk('U');
    case 4: {  // MUS103 stops at its second sector
      ImageLayout disk = standardDisk('A');
      d88test::findSector(disk, 57, 4)->r = 17;
      return disk;
    }
    case 5: {  // MUS207's first sector is gone
      ImageLayout disk = standardDisk('B');
      d88test::findSector(disk, 63, 7)->r = 17;
      return disk;
    }
    case 6:
      return standardDisk(0xE5);
    default: {  // no identification sector
      ImageLayout disk = standardDisk('Z');
      d88test::findSector(disk, 0, 16)->r = 17;
      return disk;
    }
  }
}

// Image i of dump k: a Disk B on which dump k's drive failed in places of
// its own: a data CRC error, a lost sector, a short one and a lost track.
ImageLayout damagedDump(int k, int i) {
  ImageLayout disk = standardDisk('B');
  const int track = 2 + (i * 3 + k * 17) % 76;
  d88test::findSector(disk, track, 1 + k)->status = 0xB0;
  d88test::removeSector(disk, (track + 5) % 80, 4 + k);
  d88test::findSector(disk, (track + 9) % 80, 8 + k)->data.resize(100);
  disk.tracks.erase(41 + k * 7);
  return disk;
}

int usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s diskb|other|chain|midwalk|midwalk-control COUNT OUTPUT.d88\n"
               "       %s collection|dumps COUNT FOLDER\n"
               "       %s scp REVOLUTIONS OUTPUT.scp\n",
               program, program, program);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = argc > 0 ? argv[0] : "make_input";
  if (argc != 4) return usage(program);
  const int count = std::max(0, std::atoi(argv[2]));
  if (std::strcmp(argv[1], "collection") == 0) {
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/disk%04d.d88", i);
      const std::string path = argv[3] + std::string(name);
      if (!d88test::writeFile(path, d88test::buildFile({collectionDisk(i)}))) {
        std::fprintf(stderr, "%s: cannot write %s\n", program, path.c_str());
        return 1;
      }
    }
    return 0;
  }
  if (std::strcmp(argv[1], "dumps") == 0) {
    for (int k = 0; k < 3; ++k) {
      std::vector<ImageLayout> images;
      for (int i = 0; i < count; ++i) images.push_back(damagedDump(k, i));
      const std::string path = argv[3] + ("/dump" + std::to_string(k + 1) + ".d88");
      if (!d88test::writeFile(path, d88test::buildFile(images))) {
        std::fprintf(stderr, "%s: cannot write %s\n", program, path.c_str());
        return 1;
      }
    }
    return 0;
  }
  if (std::strcmp(argv[1], "chain") == 0) {
    // COUNT images whose tracks all walk one chain of 65,536 records.
    if (!d88test::writeFile(argv[3], d88test::chainFile(count, 1 << 16))) {
      std::fprintf(stderr, "%s: cannot write %s\n", program, argv[3]);
      return 1;
    }
    return 0;
  }
  if (std::strcmp(argv[1], "midwalk") == 0 || std::strcmp(argv[1], "midwalk-control") == 0) {
    // COUNT images of 1,024 records whose tracks enter one chain inside its
    // records' data, or (the control) at the records those walks reach.
    const bool entered = std::strcmp(argv[1], "midwalk") == 0;
    if (!d88test::writeFile(argv[3], d88test::midWalkFile(count, 1024, entered))) {
      std::fprintf(stderr, "%s: cannot write %s\n", program, argv[3]);
      return 1;
    }
    return 0;
  }
  if (std::strcmp(argv[1], "scp") == 0) {
    // Disk B as a flux reader dumps it, with COUNT revolutions of each track.
    const d88test::Bytes image = d88test::buildImage(standardDisk('B'));
    D88Reader reader;
    SectorDisk disk;
    reader.openMemory(image.data(), image.size());
    if (reader.selectImage(0)) readSectorDisk(reader, disk);
    const d88test::Bytes scp = scpOfDisk(disk, count);
    if (scp.empty() || !d88test::writeFile(argv[3], scp)) {
      std::fprintf(stderr, "%s: cannot write %s\n", program, argv[3]);
      return 1;
    }
    return 0;
  }
  if (std::strcmp(argv[1], "diskb") != 0 && std::strcmp(argv[1], "other") != 0)
    return usage(program);
  const unsigned char id = std::strcmp(argv[1], "diskb") == 0 ? 'B' : 'Z';
  const std::vector<ImageLayout> images(static_cast<std::size_t>(count), standardDisk(id));
  if (!d88test::writeFile(argv[3], d88test::buildFile(images))) {
    std::fprintf(stderr, "%s: cannot write %s\n", program, argv[3]);
    return 1;
  }
  return 0;
}
