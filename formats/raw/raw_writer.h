// Writing the sector model as a plain sector image, where the disk allows
// it.
#pragma once

#include <string>
#include <vector>

#include "catalog/language.h"
#include "formats/raw/raw_layout.h"
#include "formats/sector_disk.h"

// The disk as a raw image of `layout`: only when every track of the
// layout's cylinders holds exactly its sectors C H R N, R 1 up in order,
// each whole (128 << N bytes), MFM, read without error and with no deleted
// mark, and no track lies beyond. False otherwise, with `reason` naming the
// first track and sector that does not fit, in `language`, and `out`
// untouched.
[[nodiscard]] bool writeRaw(const SectorDisk& disk, const RawLayout& layout, Language language,
                            std::vector<unsigned char>& out, std::string& reason);

// The same in the layout of the disk's media type (2D, 2DD or 2HD).
[[nodiscard]] bool writeRaw(const SectorDisk& disk, Language language,
                            std::vector<unsigned char>& out, std::string& reason);
