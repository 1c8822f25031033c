/*
 * Carries a disk between in-memory sector records and the D88 format. toD88Image feeds the records
 * track by track to an ImageWriter, and readSectorDisk fills a SectorDisk from the image selected
 * in a D88Reader, so the selection must come first. makeRecord builds a single record with its D88
 * header bytes.
 */
#include "formats/sector_disk.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "d88/d88_reader.h"
#include "d88/image_writer.h"

int SectorDisk::cylinders() const {
  // Walks back from the end so that empty trailing tracks do not count: with the last records on
  // track 4 (C 2 H 0) the result is 3.
  for (int track = static_cast<int>(tracks.size()) - 1; track >= 0; --track)
    if (!tracks[static_cast<std::size_t>(track)].empty()) return cylinderOf(track) + 1;
  return 0;
}

StoredSector makeRecord(int c, int h, int r, int n, int count, const SectorFlags& flags,
                        std::vector<unsigned char> data) {
  StoredSector record;
  std::memset(record.header, 0, sizeof record.header);
  record.header[SECTOR_C_OFFSET] = static_cast<unsigned char>(c);
  record.header[SECTOR_H_OFFSET] = static_cast<unsigned char>(h);
  record.header[SECTOR_R_OFFSET] = static_cast<unsigned char>(r);
  record.header[SECTOR_N_OFFSET] = static_cast<unsigned char>(n);
  writeLe16(record.header + SECTOR_COUNT_OFFSET, static_cast<std::uint16_t>(count));
  record.header[SECTOR_DENSITY_OFFSET] = static_cast<unsigned char>(flags.density);
  record.header[SECTOR_DELETED_OFFSET] = static_cast<unsigned char>(flags.deleted);
  record.header[SECTOR_STATUS_OFFSET] = static_cast<unsigned char>(flags.status);
  // The size must be taken before the next line moves `data` away.
  writeLe16(record.header + SECTOR_DATA_SIZE_OFFSET, static_cast<std::uint16_t>(data.size()));
  record.data = std::move(data);
  return record;
}

bool toD88Image(const SectorDisk& disk, std::vector<unsigned char>& image, std::string& reason) {
  ImageWriter writer(disk.headerStart);
  std::vector<const StoredSector*> records;
  const int count = std::min(static_cast<int>(disk.tracks.size()), MAX_TRACKS);
  for (int track = 0; track < count; ++track) {
    records.clear();
    for (const StoredSector& record : disk.tracks[static_cast<std::size_t>(track)])
      records.push_back(&record);
    // A refused track ends the loop without an error here; finish decides the outcome.
    if (!writer.addTrack(track, records)) break;
  }
  if (!writer.finish(image)) {
    reason = "too large for a D88 image";
    return false;
  }
  return true;
}

void readSectorDisk(D88Reader& reader, SectorDisk& disk) {
  std::memcpy(disk.headerStart, reader.headerStart(), sizeof disk.headerStart);
  disk.tracks.assign(MAX_TRACKS, {});
  int last = -1;
  for (int track = 0; track < MAX_TRACKS; ++track) {
    if (!reader.trackPresent(track)) continue;
    reader.readTrack(track, disk.tracks[static_cast<std::size_t>(track)]);
    if (!disk.tracks[static_cast<std::size_t>(track)].empty()) last = track;
  }
  // With no records on any track `last` is still -1, so the list shrinks to nothing.
  disk.tracks.resize(static_cast<std::size_t>(last) + 1);
}
