// Bytes as the cells of a track, and back: MFM, and FM at double rate.
//
// A track is one revolution of cells, one element per cell (1 = a flux
// transition), at the MFM cell rate of the track's bit rate (2 us at 250
// kbit/s). An MFM byte is 16 cells, a clock cell before each data cell; the
// clock is 1 only between two 0 data bits. An FM byte is 16 cells of its own
// rate, a clock and a data cell per bit, and each of them takes two cells
// here, the second always 0, so an FM byte is 32 cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using Cells = std::vector<std::uint8_t>;

inline constexpr int MFM_BYTE_CELLS = 16;
inline constexpr int FM_BYTE_CELLS = 32;

// The marks' patterns, clock and data cells together, first cell in the
// highest bit. MFM: A1 and C2 with a clock cell missing. FM: the marks with
// clock C7 (ID FE, data FB, deleted data F8) and the index mark FC with
// clock D7.
inline constexpr std::uint16_t MFM_SYNC_A1 = 0x4489;
inline constexpr std::uint16_t MFM_SYNC_C2 = 0x5224;
inline constexpr std::uint16_t FM_ID_MARK = 0xF57E;
inline constexpr std::uint16_t FM_DATA_MARK = 0xF56F;
inline constexpr std::uint16_t FM_DELETED_MARK = 0xF56A;
inline constexpr std::uint16_t FM_INDEX_MARK = 0xF77A;

// Appends the cells of bytes to a track (whose room is best reserved).
class CellWriter {
 public:
  explicit CellWriter(Cells& cells) : cells_(cells) {}

  void mfmByte(unsigned char byte) { mfmBytes(&byte, 1); }
  void mfmBytes(const unsigned char* bytes, std::size_t length);
  void mfmBytes(unsigned char byte, int count);  // `count` times the same
  // A 16-cell pattern as it stands, clock cells included (a sync).
  void mfmPattern(std::uint16_t pattern);
  // An FM byte with the clock of ordinary bytes (FF).
  void fmByte(unsigned char byte) { fmBytes(&byte, 1); }
  void fmBytes(const unsigned char* bytes, std::size_t length);
  void fmBytes(unsigned char byte, int count);
  // 16 FM cells, clock and data interleaved, first in the highest bit.
  void fmPattern(std::uint16_t pattern);

  // The clock and data bits of an FM byte as its 16 cells.
  static constexpr std::uint16_t fmCells(unsigned char clock, unsigned char data) {
    unsigned pattern = 0;
    for (int bit = 7; bit >= 0; --bit)
      pattern = (pattern << 2) | (((clock >> bit) & 1U) << 1) | ((data >> bit) & 1U);
    return static_cast<std::uint16_t>(pattern);
  }

 private:
  // Room for `count` more cells, written in place.
  std::uint8_t* room(std::size_t count);

  Cells& cells_;
  int lastData_ = 0;  // the last data cell written, for the next MFM clock
};

// The byte whose cells start at `position`; the cells must be there.
unsigned char mfmByteAt(const Cells& cells, std::size_t position);
unsigned char fmByteAt(const Cells& cells, std::size_t position);
