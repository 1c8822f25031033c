/*
 * Turns disk layouts held as plain structs into the bytes of D88 images. standardDisk,
 * sectorPattern and removeSector shape an ImageLayout; buildImage then writes its header and has
 * appendTrack add the sector records, and buildFile joins images. Field values are written
 * unchecked, so a fixture can be broken on purpose. findSector and runContents read the layout,
 * not the written bytes, while chainFile and midWalkFile bypass layouts and write bytes directly.
 */
#include "d88_writer.h"

#include <algorithm>
#include <fstream>

namespace d88test {
namespace {

constexpr std::size_t HEADER_BYTES = 688;
constexpr std::size_t NAME_BYTES = 16;
constexpr std::size_t WRITE_PROTECT_AT = 26;
constexpr std::size_t MEDIA_TYPE_AT = 27;
constexpr std::size_t DISK_SIZE_AT = 28;
constexpr std::size_t TRACK_TABLE_AT = 32;
// 32 + 164 * 4 = 688, so the table ends exactly where the header does.
constexpr std::size_t TRACKS = 164;  // entries of the track table
constexpr std::size_t SECTOR_HEADER_BYTES = 16;
constexpr std::size_t DENSITY_AT = 6;
constexpr std::size_t DELETED_AT = 7;
constexpr std::size_t STATUS_AT = 8;

// Writes over two bytes that must already exist, low byte first; higher bits are dropped.
void putLe16(Bytes& bytes, std::size_t at, unsigned value) {
  bytes[at] = static_cast<unsigned char>(value);
  bytes[at + 1] = static_cast<unsigned char>(value >> 8);
}

void putLe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

void appendTrack(Bytes& bytes, const TrackLayout& track) {
  for (const SectorLayout& sector : track.sectors) {
    Bytes header(SECTOR_HEADER_BYTES, 0);
    header[0] = static_cast<unsigned char>(sector.c);
    header[1] = static_cast<unsigned char>(sector.h);
    header[2] = static_cast<unsigned char>(sector.r);
    header[3] = static_cast<unsigned char>(sector.n);
    header[DENSITY_AT] = static_cast<unsigned char>(sector.density);
    header[DELETED_AT] = static_cast<unsigned char>(sector.deleted);
    header[STATUS_AT] = static_cast<unsigned char>(sector.status);
    putLe16(header, 4,
            static_cast<unsigned>(sector.count.value_or(static_cast<int>(track.sectors.size()))));
    // An override changes the field alone: the data is still appended whole, so a reader stepping
    // by this field misses the next record.
    putLe16(header, 14,
            static_cast<unsigned>(sector.dataSize.value_or(static_cast<int>(sector.data.size()))));
    bytes.insert(bytes.end(), header.begin(), header.end());
    bytes.insert(bytes.end(), sector.data.begin(), sector.data.end());
  }
}

}  // namespace

Bytes buildImage(const ImageLayout& image) {
  Bytes bytes(HEADER_BYTES, 0);
  std::copy_n(image.name.begin(), std::min(image.name.size(), NAME_BYTES), bytes.begin());
  bytes[WRITE_PROTECT_AT] = static_cast<unsigned char>(image.writeProtect);
  bytes[MEDIA_TYPE_AT] = static_cast<unsigned char>(image.mediaType);
  // The offset is the length so far, so it must be stored before the track is appended. The first
  // track gets 688; after 16 sectors of 256 bytes the next gets 688 + 16 * 272 = 5040. An index
  // must lie in 0 to 163 to stay inside the table.
  for (const auto& [index, track] : image.tracks) {
    putLe32(bytes, TRACK_TABLE_AT + 4 * static_cast<std::size_t>(index),
            static_cast<std::uint32_t>(bytes.size()));
    appendTrack(bytes, track);
  }
  // Comes after the loop above so that an override replaces the real offset.
  for (const auto& [index, offset] : image.trackOffsets)
    putLe32(bytes, TRACK_TABLE_AT + 4 * static_cast<std::size_t>(index), offset);
  putLe32(bytes, DISK_SIZE_AT, image.diskSize.value_or(static_cast<std::uint32_t>(bytes.size())));
  return bytes;
}

Bytes buildFile(const std::vector<ImageLayout>& images) {
  Bytes bytes;
  // Offsets count from the start of their own image, so joining needs no adjustment.
  for (const ImageLayout& image : images) {
    const Bytes one = buildImage(image);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

Bytes sectorPattern(int track, int r, int seed, int length) {
  Bytes data(static_cast<std::size_t>(length));
  // Only the low byte is kept: byte 3 of track 3, r 2, seed 5 is 21 + 39 + 10 + 5 = 75.
  for (int i = 0; i < length; ++i)
    data[static_cast<std::size_t>(i)] =
        static_cast<unsigned char>(i * 7 + track * 13 + r * 5 + seed);
  if (length >= 3) {
    data[0] = static_cast<unsigned char>(track);
    data[1] = static_cast<unsigned char>(r);
    data[2] = static_cast<unsigned char>(seed);
  }
  return data;
}

ImageLayout standardDisk(unsigned char identificationByte, const std::string& name) {
  ImageLayout image;
  image.name = name;
  for (int track = 0; track < STANDARD_TRACKS; ++track) {
    TrackLayout& stored = image.tracks[track];
    for (int r = 1; r <= STANDARD_SECTORS; ++r)
      stored.sectors.push_back(
          {track / 2, track % 2, r, 1, sectorPattern(track, r, identificationByte), {}, {}});
  }
  // Sectors were added from r = 1 up, so index 15 is sector 16. This replaces the track number
  // sectorPattern put there.
  image.tracks[0].sectors[15].data[0] = identificationByte;
  return image;
}

// Among duplicate numbers the first stored wins. The pointer leads into the track's vector, so
// adding or removing sectors can invalidate it.
const SectorLayout* findSector(const ImageLayout& image, int track, int r) {
  const auto found = image.tracks.find(track);
  if (found == image.tracks.end()) return nullptr;
  for (const SectorLayout& sector : found->second.sectors)
    if (sector.r == r) return &sector;
  return nullptr;
}

// The cast to const picks the other overload; without it this one would call itself. Dropping
// const again is allowed because the image came in non-const.
SectorLayout* findSector(ImageLayout& image, int track, int r) {
  return const_cast<SectorLayout*>(findSector(static_cast<const ImageLayout&>(image), track, r));
}

void removeSector(ImageLayout& image, int track, int r) {
  std::vector<SectorLayout>& sectors = image.tracks[track].sectors;
  sectors.erase(std::remove_if(sectors.begin(), sectors.end(),
                               [r](const SectorLayout& sector) { return sector.r == r; }),
                sectors.end());
}

Bytes runContents(const ImageLayout& image, int track, int r, int length) {
  constexpr std::size_t CHUNK = 256;
  Bytes bytes;
  while (static_cast<int>(bytes.size()) < length) {
    const SectorLayout* sector = findSector(image, track, r);
    // 600 bytes from track 1, sector 16 take 256 there, 256 from track 2, sector 1 and 88 from
    // track 2, sector 2.
    const std::size_t take = std::min(CHUNK, static_cast<std::size_t>(length) - bytes.size());
    if (sector == nullptr || sector->data.size() < take) break;
    bytes.insert(bytes.end(), sector->data.begin(),
                 sector->data.begin() + static_cast<std::ptrdiff_t>(take));
    if (r == STANDARD_SECTORS) {
      ++track;
      r = 1;
    } else {
      ++r;
    }
  }
  return bytes;
}

Bytes chainFile(int images, int records) {
  const auto header = [](std::uint32_t size) {
    Bytes bytes(HEADER_BYTES, 0);
    // The name's first bytes, read as a record: no ID the tools ask for, a
    // count that ends nothing and a data size that covers the header.
    for (int k = 0; k < 4; ++k) bytes[static_cast<std::size_t>(k)] = 0xFF;
    putLe16(bytes, 4, 0xFFFF);
    putLe16(bytes, 14, HEADER_BYTES - SECTOR_HEADER_BYTES);
    putLe32(bytes, DISK_SIZE_AT, size);
    // In every image but the last, 688 is the image's own length, so its tracks start at the next
    // image's header; in the last it is the chain's first record.
    for (std::size_t t = 0; t < TRACKS; ++t) putLe32(bytes, TRACK_TABLE_AT + 4 * t, HEADER_BYTES);
    return bytes;
  };
  Bytes chain;
  for (int k = 0; k < records; ++k) {
    Bytes record(SECTOR_HEADER_BYTES, 0);
    for (int b = 0; b < 4; ++b) record[static_cast<std::size_t>(b)] = 0xFF;
    putLe16(record, 4, k == 0 ? 2 : 1);
    chain.insert(chain.end(), record.begin(), record.end());
  }
  Bytes file;
  // Makes one header fewer than `images`, because the last one's size must also cover the chain.
  for (int i = 0; i + 1 < images; ++i) {
    const Bytes bytes = header(HEADER_BYTES);
    file.insert(file.end(), bytes.begin(), bytes.end());
  }
  const Bytes last = header(static_cast<std::uint32_t>(HEADER_BYTES + chain.size()));
  file.insert(file.end(), last.begin(), last.end());
  file.insert(file.end(), chain.begin(), chain.end());
  return file;
}

Bytes midWalkFile(int images, int records, bool entered) {
  // A 16-byte header and 24 data bytes. The inner header at 16 with its 8 bytes also ends at 40,
  // so both walks reach the next record.
  constexpr std::size_t RECORD_BYTES = 40;
  // The first four bytes 0xFF (no ID the tools ask for), a count that ends
  // nothing and the data size.
  const auto recordHeader = [](Bytes& bytes, std::size_t at, unsigned dataSize) {
    for (std::size_t k = 0; k < 4; ++k) bytes[at + k] = 0xFF;
    putLe16(bytes, at + 4, 0xFFFF);
    putLe16(bytes, at + 14, dataSize);
  };
  const std::size_t imageBytes = HEADER_BYTES + static_cast<std::size_t>(records) * RECORD_BYTES;
  Bytes file(imageBytes * static_cast<std::size_t>(images), 0);
  for (int i = 0; i < images; ++i) {
    const std::size_t at = imageBytes * static_cast<std::size_t>(i);
    // Read as a record, the header leads on to the image's first record.
    recordHeader(file, at, HEADER_BYTES - SECTOR_HEADER_BYTES);
    putLe32(file, at + DISK_SIZE_AT, static_cast<std::uint32_t>(imageBytes));
    for (int k = 0; k < records; ++k) {
      const std::size_t record = at + HEADER_BYTES + static_cast<std::size_t>(k) * RECORD_BYTES;
      recordHeader(file, record, RECORD_BYTES - SECTOR_HEADER_BYTES);
      recordHeader(file, record + SECTOR_HEADER_BYTES, 8);
    }
    for (std::size_t t = 0; t < TRACKS; ++t) {
      // Spreads the 164 starts evenly over the records. With 100 records, track 82 gets k = 82 *
      // 99 / 164 = 49 and record 688 + 49 * 40 = 2648, so it starts at 2664 when `entered` and at
      // 2688 otherwise. `records` must be at least 1, as the difference is made unsigned.
      const std::size_t k = t * static_cast<std::size_t>(records - 1) / TRACKS;
      const std::size_t record = HEADER_BYTES + k * RECORD_BYTES;
      putLe32(file, at + TRACK_TABLE_AT + 4 * t,
              static_cast<std::uint32_t>(entered ? record + SECTOR_HEADER_BYTES
                                                 : record + RECORD_BYTES));
    }
  }
  return file;
}

bool writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Flushing before the test brings out errors the buffer would still hide; a failed open or write
  // also gives false.
  return static_cast<bool>(out.flush());
}

}  // namespace d88test
