#include "d88/d88_reader.h"

#include <algorithm>
#include <cstring>

bool D88Reader::open(const char* path) {
  if (path == nullptr) {
    file_.close();
    imageCount_ = 0;
    mediaType_ = -1;
    return true;
  }
  walks_.clear();
  if (!file_.open(path, openReason_)) return false;
  findImages();
  return true;
}

void D88Reader::openMemory(const unsigned char* data, std::size_t size) {
  file_.openMemory(data, size);
  walks_.clear();
  openReason_.clear();
  findImages();
}

void D88Reader::findImages() {
  // Each image starts where the one before it ends. A disk size too small to
  // hold its own header would find the same image again, and one past the
  // signed 32-bit range cannot be followed, so either ends the scan.
  std::uint64_t offset = 0;
  imageCount_ = 0;
  while (imageCount_ < MAX_IMAGES) {
    unsigned char header[HEADER_SIZE];
    if (file_.readAt(offset, header, HEADER_SIZE) < static_cast<std::size_t>(HEADER_SIZE)) break;
    imageOffsets_[imageCount_++] = static_cast<std::int32_t>(offset);
    const std::uint32_t size = readLe32(header + DISK_SIZE_OFFSET);
    if (size < static_cast<std::uint32_t>(HEADER_SIZE) || offset + size > MAX_OFFSET) break;
    offset += size;
  }
}

std::int32_t D88Reader::imageOffset(int index) const {
  return index >= 0 && index < imageCount_ ? imageOffsets_[index] : -1;
}

void D88Reader::clearSelection() {
  imageOffset_ = -1;
  mediaType_ = -1;
  std::memset(headerStart_, 0, sizeof headerStart_);
  diskSize_ = 0;
  std::memset(diskName_, 0, sizeof diskName_);
}

bool D88Reader::selectImage(int index) {
  if (!file_.isOpen()) return false;
  clearSelection();
  if (index < 0 || index >= imageCount_) return false;

  unsigned char header[HEADER_SIZE];
  if (file_.readAt(static_cast<std::uint64_t>(imageOffsets_[index]), header, HEADER_SIZE) <
      static_cast<std::size_t>(HEADER_SIZE))
    return false;

  for (int i = 0; i < MAX_TRACKS; ++i)
    trackOffsets_[i] =
        readLe32(header + TRACK_TABLE_OFFSET + static_cast<std::size_t>(TRACK_ENTRY_SIZE) * i);
  imageOffset_ = imageOffsets_[index];
  // Tracks lie after their image's start: what lies before it is of no use.
  walks_.forgetBefore(static_cast<std::uint64_t>(imageOffset_));
  mediaType_ = header[MEDIA_TYPE_OFFSET];
  std::memcpy(headerStart_, header, sizeof headerStart_);
  diskSize_ = readLe32(header + DISK_SIZE_OFFSET);
  const unsigned char* name = header + DISK_NAME_OFFSET;
  const unsigned char* nameEnd = std::find(name, name + DISK_NAME_LENGTH, 0);
  std::copy(name, nameEnd, diskName_);
  return true;
}

void D88Reader::setSectorRange(int first, int last) {
  firstSector_ = first;
  lastSector_ = last;
}

bool D88Reader::trackPresent(int track) const {
  if (!file_.isOpen() || track < 0 || track >= MAX_TRACKS) return false;
  const std::uint32_t offset = trackOffsets_[track];
  // An offset equal to the disk size is allowed; it points just past the image.
  return offset != 0 && diskSize_ <= MAX_OFFSET && offset <= diskSize_;
}

bool D88Reader::readSectorHeader(std::uint64_t position, unsigned char* header) {
  return file_.readAt(position, header, SECTOR_HEADER_SIZE) ==
         static_cast<std::size_t>(SECTOR_HEADER_SIZE);
}

template <class Visit>
void D88Reader::walkTrack(int track, Visit visit) {
  if (!trackPresent(track)) return;
  std::uint64_t position = static_cast<std::uint64_t>(imageOffset_) + trackOffsets_[track];

  // The count of the record just read ends the walk, and only when it names
  // this very position; records with other counts do not stop it, the end
  // of the file does.
  for (std::int64_t i = 0;; ++i) {
    unsigned char header[SECTOR_HEADER_SIZE];
    if (!readSectorHeader(position, header)) return;
    position += SECTOR_HEADER_SIZE;
    const SectorHeader record = decodeSectorHeader(header);
    if (!visit(header, record, position)) return;
    position += static_cast<std::uint64_t>(record.dataSize);
    if (i == record.count - 1) return;
  }
}

bool D88Reader::findSectors(int track, int c, int h, int firstR, int lastR, int n) {
  const auto isByte = [](int value) { return value >= 0 && value <= 0xFF; };
  // A record holds each of C, H, R and N in a byte: no other value is found.
  if (!trackPresent(track) || !isByte(c) || !isByte(h) || !isByte(n) || !isByte(firstR) ||
      !isByte(lastR) || lastR < firstR)
    return false;
  keys_.clear();
  for (int r = firstR; r <= lastR; ++r) keys_.push_back(RecordWalks::idKey(c, h, r, n));
  found_.resize(keys_.size());
  const std::uint64_t start = static_cast<std::uint64_t>(imageOffset_) + trackOffsets_[track];
  walks_.find(file_, start, keys_.data(), keys_.size(), found_.data());
  return true;
}

int D88Reader::readFound(const FoundRecord& record, unsigned char* dest, int maxLength) {
  const int length = std::max(0, std::min(record.dataSize, maxLength));
  return static_cast<int>(
      file_.readAt(record.dataPosition, dest, static_cast<std::size_t>(length)));
}

int D88Reader::readSector(int track, int c, int h, int r, int n, unsigned char* dest, int maxLength,
                          SectorFlags* flags) {
  if (!findSectors(track, c, h, r, r, n) || !found_[0].found) return 0;
  if (flags != nullptr) *flags = found_[0].flags;
  return readFound(found_[0], dest, maxLength);
}

void D88Reader::readTrackSectors(int track, int c, int h, int firstR, int lastR, int n,
                                 int maxLength, std::vector<SectorRead>& reads) {
  reads.assign(static_cast<std::size_t>(std::max(0, lastR - firstR + 1)), SectorRead{});
  if (!findSectors(track, c, h, firstR, lastR, n)) return;
  for (std::size_t k = 0; k < reads.size(); ++k) {
    if (!found_[k].found) continue;
    scratch_.resize(static_cast<std::size_t>(std::max(0, std::min(found_[k].dataSize, maxLength))));
    reads[k] = {true, readFound(found_[k], scratch_.data(), maxLength), found_[k].dataSize,
                found_[k].flags};
  }
}

int D88Reader::readSectors(int track, int c, int h, int r, int n, unsigned char* dest, int total,
                           std::vector<SectorFlags>* chunkFlags) {
  if (n < 0 || n > MAX_SIZE_CODE) return 0;
  int chunk = 128 << n;
  int done = 0;
  SectorAddress at{track, c, h, r};
  while (done < total) {
    chunk = std::min(chunk, total - done);
    SectorFlags flags;
    if (readSector(at.track, at.c, at.h, at.r, n, dest + done, chunk, &flags) < chunk) return done;
    if (chunkFlags != nullptr) chunkFlags->push_back(flags);
    done += chunk;
    at = nextInRun(at);
  }
  return done;
}

SectorAddress D88Reader::nextInRun(const SectorAddress& at) const {
  // Runs step through tracks as cylinder * 2 + head: head 0, head 1, then
  // the next cylinder. A run stops at the first sector it cannot find, so
  // c, h and r stay byte values and track stays below MAX_TRACKS + 1: none
  // of these steps can overflow.
  if (at.r != lastSector_) return {at.track, at.c, at.h, at.r + 1};
  if (at.h == 0) return {at.track + 1, at.c, 1, firstSector_};
  return {at.track + 1, at.c + 1, 0, firstSector_};
}

int D88Reader::listSectorIds(int track, unsigned char* out, int outLength) {
  int written = 0;
  walkTrack(track, [&](const unsigned char* header, const SectorHeader&, std::uint64_t) {
    if (outLength - written < 4) return false;
    static_assert(SECTOR_H_OFFSET == SECTOR_C_OFFSET + 1 &&
                      SECTOR_R_OFFSET == SECTOR_C_OFFSET + 2 &&
                      SECTOR_N_OFFSET == SECTOR_C_OFFSET + 3,
                  "C, H, R and N are listed as they are stored");
    std::memcpy(out + written, header + SECTOR_C_OFFSET, 4);
    written += 4;
    return true;
  });
  return written;
}

std::uint64_t D88Reader::trackRecords(int track) {
  if (!trackPresent(track)) return 0;
  return walks_.walkLength(file_, static_cast<std::uint64_t>(imageOffset_) + trackOffsets_[track]);
}

void D88Reader::readTrack(int track, std::vector<StoredSector>& records, int maxRecords) {
  std::size_t count = 0;
  walkTrack(track, [&](const unsigned char* header, const SectorHeader& record,
                       std::uint64_t dataPosition) {
    if (static_cast<int>(count) >= maxRecords) return false;
    if (count == records.size()) records.emplace_back();
    StoredSector& stored = records[count++];
    std::memcpy(stored.header, header, SECTOR_HEADER_SIZE);
    stored.data.resize(static_cast<std::size_t>(record.dataSize));
    stored.data.resize(file_.readAt(dataPosition, stored.data.data(), stored.data.size()));
    return true;
  });
  records.resize(count);
}
