// The files cut out of each disk, and the cutting itself.
#pragma once

#include <cstdint>

#include "d88/d88_reader.h"
#include "extract/disk_kinds.h"

// One file of a cut list: where its first sector lies and how long it is.
// A row whose sector is 0 ends a list.
struct CutEntry {
  std::int32_t track;   // cylinder * 2 + head
  std::int32_t sector;  // R of the first sector
  std::int32_t length;  // bytes to write
};

enum class CutResult {
  NothingRead,  // the first sector could not be read: no line, no file
  Cut,          // the file holds the whole run
  Damaged,      // the run stopped early; the file is written zero-filled
  WriteFailed,  // the file could not be written; what was there is kept
};

// Reads `offset + length` bytes of a run of sectors into the staging buffer
// and writes `length` of them, from `offset` on, to the file `name`.
CutResult cutFile(D88Reader& reader, const char* name, int track, int c, int h, int r, int n,
                  int offset, int length);

// Cuts every file of `kind`'s list from the selected image. Returns false
// when any cut was damaged or could not be written.
bool cutDisk(D88Reader& reader, DiskKind kind);
