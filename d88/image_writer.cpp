/*
 * Builds the image in one growing byte vector that begins as a zeroed header. Each track with
 * records is appended at the end and its start goes into the header's track table, while
 * nextTrack_ keeps the indices ascending. A refusal sets failed_ for good, so later calls fail
 * too, and finish fills in the disk size once the length is final.
 */
#include "d88/image_writer.h"

#include <cstring>
#include <limits>

namespace {

constexpr std::size_t MAX_COUNT = std::numeric_limits<std::uint16_t>::max();

}  // namespace

ImageWriter::ImageWriter(const unsigned char* headerStart) : bytes_(HEADER_SIZE, 0) {
  std::memcpy(bytes_.data(), headerStart, DISK_SIZE_OFFSET);
}

bool ImageWriter::addTrack(int track, const std::vector<const StoredSector*>& records) {
  // The total is summed in 64 bits before anything is written, so a refused track leaves bytes_
  // unchanged.
  std::uint64_t size = bytes_.size();
  for (const StoredSector* record : records) {
    failed_ = failed_ || record->data.size() > MAX_COUNT;
    size += SECTOR_HEADER_SIZE + static_cast<std::uint64_t>(record->data.size());
  }
  failed_ = failed_ || track < nextTrack_ || track >= MAX_TRACKS || records.size() > MAX_COUNT ||
            size > MAX_OFFSET;
  if (failed_) return false;
  nextTrack_ = track + 1;
  if (records.empty()) return true;

  writeLe32(bytes_.data() + TRACK_TABLE_OFFSET + static_cast<std::size_t>(TRACK_ENTRY_SIZE) * track,
            static_cast<std::uint32_t>(bytes_.size()));
  for (const StoredSector* record : records) {
    // An index, not a pointer, because the insert may move the bytes.
    const std::size_t at = bytes_.size();
    bytes_.insert(bytes_.end(), record->header, record->header + SECTOR_HEADER_SIZE);
    writeLe16(bytes_.data() + at + SECTOR_COUNT_OFFSET, static_cast<std::uint16_t>(records.size()));
    writeLe16(bytes_.data() + at + SECTOR_DATA_SIZE_OFFSET,
              static_cast<std::uint16_t>(record->data.size()));
    bytes_.insert(bytes_.end(), record->data.begin(), record->data.end());
  }
  return true;
}

bool ImageWriter::repeatTrack(int track, int earlier) {
  failed_ = failed_ || track < nextTrack_ || track >= MAX_TRACKS || earlier < 0 || earlier >= track;
  if (failed_) return false;
  nextTrack_ = track + 1;
  const auto entry = [this](int t) {
    return bytes_.data() + TRACK_TABLE_OFFSET + static_cast<std::size_t>(TRACK_ENTRY_SIZE) * t;
  };
  // An earlier track without records has entry 0, so copying it leaves this track absent too.
  writeLe32(entry(track), readLe32(entry(earlier)));
  return true;
}

bool ImageWriter::finish(std::vector<unsigned char>& image) {
  if (failed_) return false;
  writeLe32(bytes_.data() + DISK_SIZE_OFFSET, static_cast<std::uint32_t>(bytes_.size()));
  image = std::move(bytes_);
  return true;
}
