/*
 * Builds a fixture image in memory and reads it back through the D88 reader, so that tests get the
 * sector model, and writes such a model out as text for comparing two disks.
 */
#include "sector_disk_fixtures.h"

#include <cstdio>

#include "d88/d88_reader.h"

namespace d88test {

SectorDisk diskOf(const ImageLayout& layout) {
  const Bytes image = buildImage(layout);
  D88Reader reader;
  reader.openMemory(image.data(), image.size());
  SectorDisk disk;
  // An image that cannot be selected gives a disk as default-constructed, with no failure reported
  // here.
  if (reader.selectImage(0)) readSectorDisk(reader, disk);
  return disk;
}

std::string recordsText(const SectorDisk& disk) {
  std::string text;
  for (std::size_t track = 0; track < disk.tracks.size(); ++track) {
    for (const StoredSector& record : disk.tracks[track]) {
      const SectorHeader f = record.fields();
      unsigned checksum = 0;
      // Depends on the order of the bytes and wraps as unsigned: 1, 2 gives 33 but 2, 1 gives 63.
      for (const unsigned char byte : record.data) checksum = checksum * 31 + byte;
      char line[128];
      std::snprintf(line, sizeof line,
                    "%zu: %d %d %d %d count %d density %02X %02X %02X, %zu %08X\n", track, f.c, f.h,
                    f.r, f.n, f.count, static_cast<unsigned>(f.flags.density),
                    static_cast<unsigned>(f.flags.deleted), static_cast<unsigned>(f.flags.status),
                    record.data.size(), checksum);
      text += line;
    }
  }
  return text;
}

}  // namespace d88test
