// Writing a D88 image in its plain form: the header, then every track that
// has records, back to back in index order.
#pragma once

#include <cstdint>
#include <vector>

#include "d88/d88_format.h"
#include "d88/sector_record.h"

class ImageWriter {
 public:
  // Starts an image whose header bytes in front of the disk size (name,
  // reserved bytes, write protection and media type) are `headerStart`.
  explicit ImageWriter(const unsigned char* headerStart);

  // Appends the records of track `track`, which comes after every track
  // added before; a track with no records stays absent. Each record keeps
  // its header bytes but for the sector count, which becomes the number of
  // records, and the data size, which becomes its data's length. False when
  // the image would no longer fit the format's signed 32-bit sizes, or the
  // track holds more than 65,535 records; the image is then of no use.
  [[nodiscard]] bool addTrack(int track, const std::vector<const StoredSector*>& records);

  // Gives track `track`, which comes after every track added before, the
  // records of the earlier track `earlier`, stored once: its offset is the
  // earlier track's (none when that one has no records). False, and the
  // image of no use, when `track` is out of order.
  [[nodiscard]] bool repeatTrack(int track, int earlier);

  // Hands over the image, with its disk size set, in `image`. False, with
  // `image` untouched, when an addTrack failed.
  [[nodiscard]] bool finish(std::vector<unsigned char>& image);

 private:
  std::vector<unsigned char> bytes_;
  int nextTrack_ = 0;
  bool failed_ = false;
};
