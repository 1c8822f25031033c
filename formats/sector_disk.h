// One disk as its sectors, the meeting place of every disk-image format.
//
// A reader of another format fills a SectorDisk, which becomes a D88 image in
// memory that the D88 reader reads as it reads a file; a writer of another
// format takes a SectorDisk made from an image of a D88 reader. A record keeps
// the D88 sector header it would have (C, H, R, N, density, deleted mark,
// status) and its data.
#pragma once

#include <string>
#include <vector>

#include "d88/d88_format.h"
#include "d88/sector_record.h"

class D88Reader;

struct SectorDisk {
  // The D88 header bytes in front of the disk size: name, reserved bytes,
  // write protection and media type.
  unsigned char headerStart[DISK_SIZE_OFFSET] = {};
  // Indexed cylinder * HEADS + head; at most MAX_TRACKS. A track with no
  // records is absent from the image.
  std::vector<std::vector<StoredSector>> tracks;

  int mediaType() const { return headerStart[MEDIA_TYPE_OFFSET]; }
  void setMediaType(int type) { headerStart[MEDIA_TYPE_OFFSET] = static_cast<unsigned char>(type); }
  // The tracks up to the last one with records, as cylinders.
  int cylinders() const;
};

// A record's header bytes as D88 stores them: the count is the track's
// number of records and the data size is `dataSize`.
StoredSector makeRecord(int c, int h, int r, int n, int count, const SectorFlags& flags,
                        std::vector<unsigned char> data);

// The disk as one D88 image. False, with `reason` set, when it does not fit
// the format.
[[nodiscard]] bool toD88Image(const SectorDisk& disk, std::vector<unsigned char>& image,
                              std::string& reason);

// The selected image of `reader` as its records, every track in stored order
// as readTrack walks it.
void readSectorDisk(D88Reader& reader, SectorDisk& disk);
