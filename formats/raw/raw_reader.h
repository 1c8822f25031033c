// Reading a plain sector image (.2d, .2dd, .2hd) into the sector model.
#pragma once

#include <cstddef>
#include <string>

#include "formats/raw/raw_layout.h"
#include "formats/sector_disk.h"

// The sectors of the raw image `data` of `layout`, every one read normally
// in MFM, C and H those of its track; the disk's media type is the
// layout's. `label` is "raw" and the layout's name ("raw 2D"). False, with
// `reason`, when the size is not the layout's.
[[nodiscard]] bool readRaw(const unsigned char* data, std::size_t size, const RawLayout& layout,
                           SectorDisk& disk, std::string& label, std::string& reason);

// The same with the layout found by the size alone.
[[nodiscard]] bool readRaw(const unsigned char* data, std::size_t size, SectorDisk& disk,
                           std::string& label, std::string& reason);
