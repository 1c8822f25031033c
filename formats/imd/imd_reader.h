// Reading an ImageDisk (IMD) file into the sector model.
#pragma once

#include <cstddef>
#include <string>

#include "formats/sector_disk.h"

// Whether `data` starts as an IMD file does: "IMD ", a version (the format's
// "1.17", or a writer's own such as "LibDsk 1.5.9"), ": " and a date
// dd/mm/yyyy.
bool looksLikeImd(const unsigned char* data, std::size_t size);

// The tracks of the IMD file `data` as records: FM modes (0-2) give density
// 0x40; a deleted record the deleted mark 0x10 and status 0x10; a record
// with a data error status 0xB0; an unavailable record a sector with no data
// and status 0xF0. The cylinder and head maps give a record's C and H. IMD
// keeps no media type: a disk with sectors on a 500 kbit/s track is 2HD, one with more
// than 42 cylinders 2DD, any other 2D. `label` is "IMD" and the file's
// version ("IMD 1.17", "IMD LibDsk 1.5.9"). False, with `reason` naming the place, when the file
// is not IMD or is broken.
[[nodiscard]] bool readImd(const unsigned char* data, std::size_t size, SectorDisk& disk,
                           std::string& label, std::string& reason);
