// What d88cut would do with each file of a recognised disk, found by the
// very cut list and read that d88cut uses.
#pragma once

#include <vector>

#include "d88/d88_reader.h"
#include "extract/cut_lists.h"
#include "extract/disk_kinds.h"

struct FilePreview {
  NamedCut cut;
  int got;                              // the bytes the file's run delivered
  CutResult verdict;                    // Cut, Damaged or NothingRead
  std::vector<SectorFlags> chunkFlags;  // of each sector the run read in full

  // How many of the sectors read in full carry a read error.
  int readErrors() const;
};

// Reads each file of `kind`'s cut list, in cut order, from the image that
// identifyImage selected, as d88cut would.
std::vector<FilePreview> previewFiles(D88Reader& reader, DiskKind kind);
