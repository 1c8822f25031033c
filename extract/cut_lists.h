// The files cut out of each disk, and the cutting itself.
#pragma once

#include <cstdint>
#include <vector>

#include "d88/d88_reader.h"
#include "extract/disk_kinds.h"

// One file of a cut list: where its first sector lies and how long it is.
// A row whose sector is 0 ends a list.
struct CutEntry {
  std::int32_t track;   // cylinder * 2 + head
  std::int32_t sector;  // R of the first sector
  std::int32_t length;  // bytes to write
};

// Every cut reads runs of 256-byte sectors.
inline constexpr int CUT_SIZE_CODE = 1;
inline constexpr int CUT_CHUNK = 128 << CUT_SIZE_CODE;

// A file of a disk with its name, as cutDisk cuts it.
struct NamedCut {
  char name[16];
  CutEntry entry;
};

// The files of `kind` in the order they are cut: DRIVER first on Disk A.
std::vector<NamedCut> cutList(DiskKind kind);

enum class CutResult {
  NothingRead,  // the first sector could not be read: no line, no file
  Cut,          // the file holds the whole run
  Damaged,      // the run stopped early; the file is written zero-filled
  WriteFailed,  // the file could not be written; what was there is kept
};

// What becomes of a cut whose run delivered `got` bytes, before anything is
// written: NothingRead, Cut or Damaged.
CutResult judgeCut(const CutEntry& entry, int got);

// The reading half of a cut, shared by d88cut and d88info: clears the
// staging buffer and reads the file's run of sectors into it from its start.
// Returns the bytes read in whole chunks, 0 when the first sector could not
// be read. `chunkFlags`, when given, gets the flags of the record behind
// each chunk read in full.
int readCut(D88Reader& reader, const CutEntry& entry,
            std::vector<SectorFlags>* chunkFlags = nullptr);

// Reads one file's run with readCut and writes the file, printing its cut
// line and any warning or error.
CutResult cutFile(D88Reader& reader, const NamedCut& cut);

// Cuts every file of `kind`'s list from the selected image. Returns false
// when any cut was damaged or could not be written.
bool cutDisk(D88Reader& reader, DiskKind kind);
