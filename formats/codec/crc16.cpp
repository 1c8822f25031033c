/*
 * Computes the CRC a byte at a time, with a table that replaces eight shift steps by one lookup.
 */
#include "formats/codec/crc16.h"

#include <array>

namespace {

constexpr std::uint16_t POLYNOMIAL = 0x1021;

constexpr std::array<std::uint16_t, 256> makeTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    unsigned crc = byte << 8;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x8000) != 0 ? (crc << 1) ^ POLYNOMIAL : crc << 1;
    // Bits shifted past the low 16 are dropped here: entry 1 reaches 0x8000, then 0x11021, and is
    // kept as 0x1021.
    table[byte] = static_cast<std::uint16_t>(crc);
  }
  return table;
}

constexpr std::array<std::uint16_t, 256> TABLE = makeTable();

}  // namespace

std::uint16_t crc16(const unsigned char* data, std::size_t length, std::uint16_t crc) {
  for (std::size_t i = 0; i < length; ++i)
    crc = static_cast<std::uint16_t>((crc << 8) ^ TABLE[((crc >> 8) ^ data[i]) & 0xFF]);
  return crc;
}
