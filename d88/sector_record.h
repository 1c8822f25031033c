// A sector record as the reader sees it: its header decoded, and the record
// as stored, header bytes and data.
#pragma once

#include <vector>

#include "d88/d88_format.h"

// What the dumping machine recorded about reading a sector: the density it
// was read at, its deleted-data mark and the floppy controller's status.
struct SectorFlags {
  int density = DENSITY_DOUBLE;
  int deleted = 0;
  int status = STATUS_NORMAL;

  // The controller reported an error, so the data may not be the disk's.
  bool readError() const { return status != STATUS_NORMAL && status != STATUS_DELETED_DATA; }
};

struct SectorHeader {
  int c, h, r, n;
  int count;     // the number of records in the track, as this record says
  int dataSize;  // the data bytes that follow the header
  SectorFlags flags;
};

inline SectorHeader decodeSectorHeader(const unsigned char* header) {
  return SectorHeader{
      header[SECTOR_C_OFFSET],
      header[SECTOR_H_OFFSET],
      header[SECTOR_R_OFFSET],
      header[SECTOR_N_OFFSET],
      readLe16(header + SECTOR_COUNT_OFFSET),
      readLe16(header + SECTOR_DATA_SIZE_OFFSET),
      {header[SECTOR_DENSITY_OFFSET], header[SECTOR_DELETED_OFFSET], header[SECTOR_STATUS_OFFSET]}};
}

// The nominal length 128 << n of size code n, or 0 when n has none.
inline int nominalLength(int n) { return n >= 0 && n <= MAX_SIZE_CODE ? 128 << n : 0; }

// A record as a track stores it: its header bytes, and those of its data
// bytes that lie inside the file (fewer than the data size says when the
// file ends first).
struct StoredSector {
  unsigned char header[SECTOR_HEADER_SIZE];
  std::vector<unsigned char> data;

  SectorHeader fields() const { return decodeSectorHeader(header); }
};
