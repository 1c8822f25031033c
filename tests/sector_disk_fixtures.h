// Fixtures of the disk-image format tests: a fixture image as the sector
// model, and the comparison of two disks record by record.
#pragma once

#include <string>

#include "d88_writer.h"
#include "formats/sector_disk.h"

namespace d88test {

// The image `layout` builds, read by the D88 reader into the model.
SectorDisk diskOf(const ImageLayout& layout);

// Every track's records of `disk`, a line each (C H R N, density, deleted,
// status, data length and its first bytes), to compare two disks and show
// where they differ.
std::string recordsText(const SectorDisk& disk);

}  // namespace d88test
