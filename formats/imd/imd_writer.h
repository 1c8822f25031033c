// Writing the sector model as an ImageDisk (IMD) 1.17 file, for flux
// writers that take IMD.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "catalog/language.h"
#include "formats/sector_disk.h"

// The disk as IMD 1.17: the header line dated `time`, then `comment` and
// 0x1A, then every track that has records in order. A track's mode is 05
// (250 kbit/s MFM) or 02 (FM), 03 and 00 on a 2HD disk (500 kbit/s); its
// cylinder and head maps are written when a record's C or H is not the
// track's. A sector whose bytes are all the same is a compressed record; a
// deleted mark (or status 0x10) is a deleted record; any read error a data
// error record (IMD has no other kind of error); a record with no data is
// unavailable. False, with `reason` naming the track and `out` untouched,
// for what IMD cannot hold: a track with sectors of two sizes or of both FM
// and MFM, a size code above 6, more than 255 sectors, or a sector whose
// data is not 128 << N bytes long; `reason` is in `language`.
[[nodiscard]] bool writeImd(const SectorDisk& disk, const std::string& comment, const std::tm& time,
                            Language language, std::vector<unsigned char>& out,
                            std::string& reason);

// The same, dated now, in local time.
[[nodiscard]] bool writeImd(const SectorDisk& disk, const std::string& comment, Language language,
                            std::vector<unsigned char>& out, std::string& reason);
