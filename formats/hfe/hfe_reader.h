// Reading an HFE file, version 1 or 3, into its sectors: every side of every
// cylinder decoded from its cells, MFM and FM found by their marks whatever
// the header says.
#pragma once

#include <cstddef>
#include <string>

#include "formats/sector_disk.h"

// Whether `size` bytes at `data` start as an HFE file of either version.
bool isHfe(const unsigned char* data, std::size_t size);

// The disk of the HFE file at `data`, its version in `label` ("HFE v1",
// "HFE v3"). False, with why in `reason`, when the header or the track
// table is not there to read; a track cut short by the file's end is read
// as far as it goes.
[[nodiscard]] bool readHfe(const unsigned char* data, std::size_t size, SectorDisk& disk,
                           std::string& label, std::string& reason);
