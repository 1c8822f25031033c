// The CRC of the IBM track layouts' ID and data fields: CRC-16/CCITT with
// polynomial 0x1021 and initial value 0xFFFF, not reflected, stored
// big-endian after the field. It covers the mark and the field: in MFM the
// three A1 bytes in front of the mark too, in FM the mark alone.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::uint16_t CRC16_INITIAL = 0xFFFF;

// The CRC of `length` bytes at `data`, carried on from `crc`.
std::uint16_t crc16(const unsigned char* data, std::size_t length,
                    std::uint16_t crc = CRC16_INITIAL);
