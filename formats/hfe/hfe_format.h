// The HFE layout: a header block, a track table and the tracks' cells, all
// in blocks of 512 bytes, numbers little-endian.
//
// A track table entry per cylinder gives the block its cells start at and
// their length in bytes, both sides together. Each block of a cylinder holds
// 256 bytes of side 0, then 256 of side 1; a byte holds 8 cells, the first
// in its lowest bit. In version 3 a byte whose value read from its highest
// bit is F0 to FF is an opcode.
#pragma once

#include <cstddef>

inline constexpr std::size_t HFE_BLOCK = 512;
inline constexpr std::size_t HFE_SIDE_CHUNK = 256;
inline constexpr char HFE_V1_SIGNATURE[] = "HXCPICFE";
inline constexpr char HFE_V3_SIGNATURE[] = "HXCHFEV3";
inline constexpr std::size_t HFE_SIGNATURE_LENGTH = 8;

// Header fields.
inline constexpr int HFE_REVISION_OFFSET = 8;
inline constexpr int HFE_CYLINDERS_OFFSET = 9;
inline constexpr int HFE_SIDES_OFFSET = 10;
inline constexpr int HFE_ENCODING_OFFSET = 11;
inline constexpr int HFE_BIT_RATE_OFFSET = 12;  // kbit/s
inline constexpr int HFE_RPM_OFFSET = 14;       // not used by readers
inline constexpr int HFE_INTERFACE_OFFSET = 16;
inline constexpr int HFE_TRACK_LIST_OFFSET = 18;  // in blocks
inline constexpr int HFE_WRITE_ALLOWED_OFFSET = 20;
inline constexpr int HFE_SINGLE_STEP_OFFSET = 21;
inline constexpr int HFE_HEADER_FIELDS_END = 26;  // the alternative encodings of track 0 end here

inline constexpr int HFE_TRACK_ENTRY_SIZE = 4;  // u16 block, u16 length

// Values of those fields.
inline constexpr int HFE_ENCODING_MFM = 0x00;
inline constexpr int HFE_ENCODING_FM = 0x02;
inline constexpr int HFE_INTERFACE_SHUGART_DD = 0x07;
inline constexpr int HFE_SINGLE_STEP = 0xFF;
inline constexpr int HFE_DOUBLE_STEP = 0x00;
inline constexpr int HFE_WRITE_ALLOWED = 0xFF;

// Version 3 opcodes, as read from a byte's highest bit.
inline constexpr int HFE_OP_NOP = 0xF0;
inline constexpr int HFE_OP_INDEX = 0xF1;
inline constexpr int HFE_OP_BIT_RATE = 0xF2;   // then a byte of the rate
inline constexpr int HFE_OP_SKIP_BITS = 0xF3;  // then the count, then the byte
inline constexpr int HFE_OP_RANDOM = 0xF4;     // a byte of weak cells
