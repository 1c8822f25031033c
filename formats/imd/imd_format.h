// The ImageDisk (IMD) 1.17 layout: an ASCII header line "IMD v.vv: date",
// a comment ended by 0x1A, then every track as a header (mode, cylinder,
// head with its map flags, sector count, size code), the sector numbering
// map, the optional cylinder and head maps, and a data record per sector.
#pragma once

inline constexpr char IMD_SIGNATURE[] = "IMD ";
inline constexpr int IMD_SIGNATURE_LENGTH = 4;
inline constexpr unsigned char IMD_COMMENT_END = 0x1A;
inline constexpr char IMD_VERSION[] = "1.17";

// The track header.
inline constexpr int IMD_TRACK_HEADER_SIZE = 5;
inline constexpr int IMD_CYLINDER_MAP = 0x80;  // flags in the head byte
inline constexpr int IMD_HEAD_MAP = 0x40;
inline constexpr int IMD_HEAD_BITS = 0x3F;
inline constexpr int IMD_LARGEST_SIZE_CODE = 6;  // 8,192 bytes
inline constexpr int IMD_MAX_SECTORS = 255;

// Modes: the transfer rate and the encoding. 0-2 are FM, 3-5 MFM.
inline constexpr int IMD_MODE_500_FM = 0;
inline constexpr int IMD_MODE_250_FM = 2;
inline constexpr int IMD_MODE_500_MFM = 3;
inline constexpr int IMD_MODE_250_MFM = 5;
inline constexpr int IMD_LAST_MODE = 5;
inline constexpr bool imdModeIsFm(int mode) { return mode <= IMD_MODE_250_FM; }
inline constexpr bool imdModeIs500(int mode) {
  return mode == IMD_MODE_500_FM || mode == IMD_MODE_500_MFM;
}

// Data records. Past 0x00 (no data could be read), a record's type less one
// is a set of bits: compressed (one byte stands for the whole sector),
// deleted data mark, data error.
inline constexpr int IMD_UNAVAILABLE = 0x00;
inline constexpr int IMD_LAST_RECORD_TYPE = 0x08;
inline constexpr int IMD_COMPRESSED_BIT = 1;
inline constexpr int IMD_DELETED_BIT = 2;
inline constexpr int IMD_ERROR_BIT = 4;
