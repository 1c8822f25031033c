/*
 * Turns bytes into track cells and back. Two tables built at compile time or start-up hold the
 * finished cells of each byte, and the byte writers extend the track once through room, then copy
 * a row per byte. The last data cell written carries over from call to call, because the first
 * clock cell of the next MFM byte depends on it. Calls must therefore come in track order.
 */
#include "formats/codec/cells.h"

#include <array>
#include <cstring>

namespace {

// The 16 cells of each MFM byte after a last data cell of 0 and of 1, and
// the 32 of each FM byte with the clock of ordinary bytes: a track is
// mostly such bytes, so they are copied whole.
using MfmCells = std::array<std::uint8_t, MFM_BYTE_CELLS>;
using FmCells = std::array<std::uint8_t, FM_BYTE_CELLS>;

// A 1 just before suppresses the first clock: 00 gives the cells AAAA after a 0, but 2AAA after a
// 1.
constexpr MfmCells mfmCellsOf(int lastData, unsigned byte) {
  MfmCells cells{};
  for (int bit = 7, k = 0; bit >= 0; --bit, k += 2) {
    const int data = static_cast<int>((byte >> bit) & 1U);
    cells[static_cast<std::size_t>(k)] = lastData == 0 && data == 0 ? 1 : 0;
    cells[static_cast<std::size_t>(k) + 1] = static_cast<std::uint8_t>(data);
    lastData = data;
  }
  return cells;
}

// Rows 0 to 255 follow a last data cell of 0, rows 256 to 511 a 1, so 4E after a 1 is row 256 + 78
// = 334.
constexpr std::array<MfmCells, 512> makeMfmTable() {
  std::array<MfmCells, 512> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    table[byte] = mfmCellsOf(0, byte);
    table[256 + byte] = mfmCellsOf(1, byte);
  }
  return table;
}

constexpr std::array<FmCells, 256> makeFmTable() {
  std::array<FmCells, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    const std::uint16_t pattern = CellWriter::fmCells(0xFF, static_cast<unsigned char>(byte));
    // Only even cells are set; the odd ones keep the 0 that the table starts with.
    for (int cell = 15, k = 0; cell >= 0; --cell, k += 2)
      table[byte][static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((pattern >> cell) & 1U);
  }
  return table;
}

const std::array<MfmCells, 512> MFM_TABLE = makeMfmTable();
const std::array<FmCells, 256> FM_TABLE = makeFmTable();

}  // namespace

// The pointer holds only until the next call, since resizing may move the cells.
std::uint8_t* CellWriter::room(std::size_t count) {
  const std::size_t used = cells_.size();
  cells_.resize(used + count);
  return cells_.data() + used;
}

void CellWriter::mfmBytes(const unsigned char* bytes, std::size_t length) {
  std::uint8_t* at = room(length * MFM_BYTE_CELLS);
  for (std::size_t i = 0; i < length; ++i, at += MFM_BYTE_CELLS) {
    std::memcpy(at, MFM_TABLE[static_cast<std::size_t>(lastData_) * 256 + bytes[i]].data(),
                MFM_BYTE_CELLS);
    lastData_ = bytes[i] & 1;
  }
}

// A negative count would become a huge size in the cast, so it must be 0 or more.
void CellWriter::mfmBytes(unsigned char byte, int count) {
  std::uint8_t* at = room(static_cast<std::size_t>(count) * MFM_BYTE_CELLS);
  for (int i = 0; i < count; ++i, at += MFM_BYTE_CELLS) {
    std::memcpy(at, MFM_TABLE[static_cast<std::size_t>(lastData_) * 256 + byte].data(),
                MFM_BYTE_CELLS);
    lastData_ = byte & 1;
  }
}

void CellWriter::mfmPattern(std::uint16_t pattern) {
  std::uint8_t* at = room(MFM_BYTE_CELLS);
  for (int cell = 15; cell >= 0; --cell) *at++ = static_cast<std::uint8_t>((pattern >> cell) & 1);
  // The lowest bit is a data cell: after the sync 4489 it is 1, so the next byte starts without a
  // clock.
  lastData_ = pattern & 1;
}

void CellWriter::fmBytes(const unsigned char* bytes, std::size_t length) {
  std::uint8_t* at = room(length * FM_BYTE_CELLS);
  for (std::size_t i = 0; i < length; ++i, at += FM_BYTE_CELLS)
    std::memcpy(at, FM_TABLE[bytes[i]].data(), FM_BYTE_CELLS);
  // An FM byte ends in a 0 cell, so an MFM byte after it is clocked as after a 0.
  lastData_ = 0;
}

void CellWriter::fmBytes(unsigned char byte, int count) {
  std::uint8_t* at = room(static_cast<std::size_t>(count) * FM_BYTE_CELLS);
  for (int i = 0; i < count; ++i, at += FM_BYTE_CELLS)
    std::memcpy(at, FM_TABLE[byte].data(), FM_BYTE_CELLS);
  lastData_ = 0;
}

void CellWriter::fmPattern(std::uint16_t pattern) {
  std::uint8_t* at = room(FM_BYTE_CELLS);
  for (int cell = 15; cell >= 0; --cell) {
    *at++ = static_cast<std::uint8_t>((pattern >> cell) & 1);
    *at++ = 0;
  }
  lastData_ = 0;
}

// Clock cells are skipped, so 4489 with its missing clock still reads as A1.
unsigned char mfmByteAt(const Cells& cells, std::size_t position) {
  unsigned byte = 0;
  for (int bit = 0; bit < 8; ++bit)
    byte = (byte << 1) | (cells[position + 2 * static_cast<std::size_t>(bit) + 1] & 1U);
  return static_cast<unsigned char>(byte);
}

// Each bit takes four cells, clock, 0, data, 0, so the data lie at offsets 2, 6 ... 30.
unsigned char fmByteAt(const Cells& cells, std::size_t position) {
  unsigned byte = 0;
  for (int bit = 0; bit < 8; ++bit)
    byte = (byte << 1) | (cells[position + 4 * static_cast<std::size_t>(bit) + 2] & 1U);
  return static_cast<unsigned char>(byte);
}
