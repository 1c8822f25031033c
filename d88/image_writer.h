// Writing a D88 image in its plain form: the header, then every track that
// has records, back to back in index order.
#pragma once

#include <vector>

#include "d88/d88_format.h"
#include "d88/sector_record.h"

struct ImageContents {
  // The header bytes in front of the disk size: name, reserved bytes,
  // write protection and media type.
  unsigned char headerStart[DISK_SIZE_OFFSET] = {};
  // The records of each track in stored order; a track with none is absent.
  std::vector<StoredSector> tracks[MAX_TRACKS];
};

// Appends the image to `out`. The disk size and the track table are computed;
// each record keeps its header bytes but for the sector count, which becomes
// its track's number of records, and the data size, which becomes its data's
// length. False, with nothing appended, when the image would not fit the
// signed 32-bit sizes of the format or a track holds more than 65,535
// records.
bool writeImage(const ImageContents& image, std::vector<unsigned char>& out);
