// The D88 disk image layout, as this project reads and writes it.
//
// A D88 file is a run of images stored back to back. Each image starts with
// a fixed header (name, media type, disk size and a table of track offsets),
// followed by track records. A track record is a run of sector records, each
// a fixed sector header followed by the sector's data. All numbers are
// unsigned little-endian.
#pragma once

#include <cstdint>

// Image header.
inline constexpr int HEADER_SIZE = 688;
inline constexpr int MAX_IMAGES = 64;
inline constexpr int MAX_TRACKS = 164;
inline constexpr int DISK_NAME_OFFSET = 0;
inline constexpr int DISK_NAME_LENGTH = 16;
inline constexpr int WRITE_PROTECT_OFFSET = 26;
inline constexpr int MEDIA_TYPE_OFFSET = 27;
inline constexpr int DISK_SIZE_OFFSET = 28;
inline constexpr int TRACK_TABLE_OFFSET = 32;
inline constexpr int TRACK_ENTRY_SIZE = 4;
static_assert(TRACK_TABLE_OFFSET + MAX_TRACKS * TRACK_ENTRY_SIZE == HEADER_SIZE,
              "the track table ends the header");

// Sector header, in front of every sector's data.
inline constexpr int SECTOR_HEADER_SIZE = 16;
inline constexpr int SECTOR_C_OFFSET = 0;
inline constexpr int SECTOR_H_OFFSET = 1;
inline constexpr int SECTOR_R_OFFSET = 2;
inline constexpr int SECTOR_N_OFFSET = 3;
inline constexpr int SECTOR_COUNT_OFFSET = 4;
// What the dumping machine recorded about reading the sector.
inline constexpr int SECTOR_DENSITY_OFFSET = 6;
inline constexpr int SECTOR_DELETED_OFFSET = 7;
inline constexpr int SECTOR_STATUS_OFFSET = 8;
inline constexpr int SECTOR_DATA_SIZE_OFFSET = 14;

// Values of those bytes. A status other than normal or deleted-data is an
// error of the floppy controller (0xA0 ID CRC, 0xB0 data CRC, 0xE0 no
// address mark, 0xF0 no data mark, ...): the data may not be what was on
// the disk.
inline constexpr int WRITE_PROTECTED = 0x10;
inline constexpr int MEDIA_2D = 0x00;
inline constexpr int MEDIA_2DD = 0x10;
inline constexpr int MEDIA_2HD = 0x20;
inline constexpr int DENSITY_DOUBLE = 0x00;
inline constexpr int DENSITY_SINGLE = 0x40;
inline constexpr int DELETED_MARK = 0x10;
inline constexpr int STATUS_NORMAL = 0x00;
inline constexpr int STATUS_DELETED_DATA = 0x10;
inline constexpr int STATUS_ID_CRC = 0xA0;
inline constexpr int STATUS_DATA_CRC = 0xB0;
inline constexpr int STATUS_NO_ADDRESS_MARK = 0xE0;
inline constexpr int STATUS_NO_DATA_MARK = 0xF0;

// Tracks are numbered cylinder * HEADS + head: head 0, head 1, then the
// next cylinder.
inline constexpr int HEADS = 2;
inline constexpr int cylinderOf(int track) { return track / HEADS; }
inline constexpr int headOf(int track) { return track % HEADS; }
inline constexpr int trackOf(int cylinder, int head) { return cylinder * HEADS + head; }

// A track holds at most this many records for every walk that lists them.
inline constexpr int MAX_TRACK_RECORDS = 256;

// Size codes whose nominal length 128 << N is a positive 32-bit value.
inline constexpr int MAX_SIZE_CODE = 23;

// Offsets and sizes are held as signed 32-bit values; anything above this
// cannot address a byte of an image.
inline constexpr std::uint32_t MAX_OFFSET = 0x7FFFFFFF;

inline std::uint16_t readLe16(const unsigned char* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t readLe32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) |
         (static_cast<std::uint32_t>(bytes[3]) << 24);
}

inline void writeLe16(unsigned char* bytes, std::uint16_t value) {
  bytes[0] = static_cast<unsigned char>(value);
  bytes[1] = static_cast<unsigned char>(value >> 8);
}

inline void writeLe32(unsigned char* bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}
