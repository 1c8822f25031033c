/*
 * Cuts a raw image into sector records, taking every C, H, R and N from the position in the file,
 * as the image stores none of them. The shorter overload finds the layout by size and hands over
 * to the other.
 */
#include "formats/raw/raw_reader.h"

#include "catalog/catalog.h"

bool readRaw(const unsigned char* data, std::size_t size, const RawLayout& layout, SectorDisk& disk,
             std::string& label, std::string& reason) {
  // The exact size is what keeps `at` within `data` below; a refusal here leaves `disk` as it was.
  if (size != layout.fileSize()) {
    reason = fillIn(catalogMessage("{0} bytes, where a raw {1} image has {2}"),
                    {std::to_string(size), layout.name, std::to_string(layout.fileSize())});
    return false;
  }
  disk = SectorDisk{};
  disk.setMediaType(layout.mediaType);
  const auto length = static_cast<std::size_t>(layout.sectorSize());
  const unsigned char* at = data;
  // The first track of the cylinder after the last is also the number of tracks.
  disk.tracks.resize(static_cast<std::size_t>(trackOf(layout.cylinders, 0)));
  for (int track = 0; track < trackOf(layout.cylinders, 0); ++track) {
    std::vector<StoredSector>& records = disk.tracks[static_cast<std::size_t>(track)];
    // `at` runs on across tracks: in a 2D image, track 1 starts at 16 * 256 = 4,096.
    for (int r = 1; r <= layout.sectors; ++r, at += length)
      records.push_back(makeRecord(cylinderOf(track), headOf(track), r, layout.sizeCode,
                                   layout.sectors, SectorFlags{},
                                   std::vector<unsigned char>(at, at + length)));
  }
  label = std::string("raw ") + layout.name;
  return true;
}

bool readRaw(const unsigned char* data, std::size_t size, SectorDisk& disk, std::string& label,
             std::string& reason) {
  const RawLayout* layout = rawLayoutOfSize(size);
  if (layout == nullptr) {
    reason = fillIn(catalogMessage("{0} bytes, the size of no raw image (.2d, .2dd, .2hd)"),
                    {std::to_string(size)});
    return false;
  }
  return readRaw(data, size, *layout, disk, label, reason);
}
