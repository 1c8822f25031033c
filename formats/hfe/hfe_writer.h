// Writing a disk as an HFE file of version 1, as a Gotek reads it: 2 sides
// of the disk's cylinders, each track one revolution of cells laid out by
// the codec.
#pragma once

#include <string>
#include <vector>

#include "catalog/language.h"
#include "formats/sector_disk.h"

struct HfeOptions {
  // For drives that spin a 2D or 2DD disk at 360 rpm: a bit rate of 300
  // kbit/s with the same cells, so that a revolution holds the same track.
  bool rpm360 = false;
  // For machines that step a 40-track disk in an 80-track drive twice.
  bool doubleStep = false;
};

// The cells of a side of one cylinder: 100,000 at 250 (or 300) kbit/s, and
// a 2HD disk's 166,667 at 500 kbit/s and 360 rpm, rounded up to whole bytes.
int hfeTrackCells(const SectorDisk& disk);

// The HFE file of `disk` in `out`. False, with why in `language` in
// `reason`, when a track does not fit one revolution even with the
// smallest gaps: nothing of the file is of use then.
[[nodiscard]] bool writeHfe(const SectorDisk& disk, const HfeOptions& options, Language language,
                            std::vector<unsigned char>& out, std::string& reason);
