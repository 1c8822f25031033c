#include "d88/image_writer.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint64_t MAX_RECORDS = std::numeric_limits<std::uint16_t>::max();

// The bytes of the image, or 0 when it cannot be written.
std::uint64_t imageSize(const ImageContents& image) {
  std::uint64_t size = HEADER_SIZE;
  for (const std::vector<StoredSector>& track : image.tracks) {
    if (track.size() > MAX_RECORDS) return 0;
    for (const StoredSector& record : track) {
      if (record.data.size() > MAX_RECORDS) return 0;
      size += SECTOR_HEADER_SIZE + record.data.size();
    }
  }
  return size <= MAX_OFFSET ? size : 0;
}

}  // namespace

bool writeImage(const ImageContents& image, std::vector<unsigned char>& out) {
  const std::uint64_t size = imageSize(image);
  if (size == 0) return false;
  const std::size_t start = out.size();
  out.resize(start + HEADER_SIZE, 0);
  std::memcpy(out.data() + start, image.headerStart, DISK_SIZE_OFFSET);
  writeLe32(out.data() + start + DISK_SIZE_OFFSET, static_cast<std::uint32_t>(size));
  out.reserve(start + static_cast<std::size_t>(size));

  for (int t = 0; t < MAX_TRACKS; ++t) {
    const std::vector<StoredSector>& track = image.tracks[t];
    if (track.empty()) continue;
    writeLe32(
        out.data() + start + TRACK_TABLE_OFFSET + static_cast<std::size_t>(TRACK_ENTRY_SIZE) * t,
        static_cast<std::uint32_t>(out.size() - start));
    for (const StoredSector& record : track) {
      const std::size_t at = out.size();
      out.insert(out.end(), record.header, record.header + SECTOR_HEADER_SIZE);
      writeLe16(out.data() + at + SECTOR_COUNT_OFFSET, static_cast<std::uint16_t>(track.size()));
      writeLe16(out.data() + at + SECTOR_DATA_SIZE_OFFSET,
                static_cast<std::uint16_t>(record.data.size()));
      out.insert(out.end(), record.data.begin(), record.data.end());
    }
  }
  return true;
}
