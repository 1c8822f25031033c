// The files cut out of each disk, and the reading half of a cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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
// Every cut reads into its buffer from this byte on.
inline constexpr int CUT_OFFSET = 0;
// The bytes a buffer must take for any cut of any list: the DRIVER's 4,096.
inline constexpr int MAX_CUT_BYTES = 4096;

// A file of a disk with its name, as cutDisk cuts it.
struct NamedCut {
  char name[16];
  CutEntry entry;
};

// The files of `kind` in the order they are cut: DRIVER first on Disk A.
std::vector<NamedCut> cutList(DiskKind kind);

enum class CutResult {
  NothingRead,  // the first sector could not be read: no cut line, no file
  Cut,          // the file holds the whole run
  Damaged,      // the run stopped early; the file is written zero-filled
  WriteFailed,  // the file could not be written; what was there is kept
};

// What becomes of a cut whose run delivered `got` bytes, before anything is
// written: NothingRead, Cut or Damaged.
CutResult judgeCut(const CutEntry& entry, int got);

// The reading half of a cut, shared by d88cut and d88info: clears `buffer`,
// which takes MAX_CUT_BYTES bytes, and reads the file's run of sectors into
// it from CUT_OFFSET. Returns the bytes read in whole chunks, 0 when the
// first sector could not be read. `chunkFlags`, when given, gets the flags
// of the record behind each chunk read in full.
int readCut(D88Reader& reader, const CutEntry& entry, unsigned char* buffer,
            std::vector<SectorFlags>* chunkFlags = nullptr);

// How many of the chunks a run read in full come from records that carry a
// read error (the dumping drive could not read them).
int readErrorCount(const std::vector<SectorFlags>& chunkFlags);

// How d88cut's warning and d88info's file line word `errors` read errors
// among the `sectors` a run read in full: "read error in 1 of 5 sectors",
// "read errors in 2 of 2 sectors".
std::string readErrorWords(int errors, std::size_t sectors);
