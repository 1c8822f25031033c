// The files cut out of each disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
