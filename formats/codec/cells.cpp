#include "formats/codec/cells.h"

void CellWriter::mfmByte(unsigned char byte) {
  for (int bit = 7; bit >= 0; --bit) {
    const int data = (byte >> bit) & 1;
    cells_.push_back(static_cast<std::uint8_t>(lastData_ == 0 && data == 0 ? 1 : 0));
    cells_.push_back(static_cast<std::uint8_t>(data));
    lastData_ = data;
  }
}

void CellWriter::mfmBytes(unsigned char byte, int count) {
  for (int i = 0; i < count; ++i) mfmByte(byte);
}

void CellWriter::mfmPattern(std::uint16_t pattern) {
  for (int cell = 15; cell >= 0; --cell)
    cells_.push_back(static_cast<std::uint8_t>((pattern >> cell) & 1));
  lastData_ = pattern & 1;
}

void CellWriter::fmBytes(unsigned char byte, int count) {
  for (int i = 0; i < count; ++i) fmByte(byte);
}

void CellWriter::fmPattern(std::uint16_t pattern) {
  for (int cell = 15; cell >= 0; --cell) {
    cells_.push_back(static_cast<std::uint8_t>((pattern >> cell) & 1));
    cells_.push_back(0);
  }
  lastData_ = 0;
}

std::uint16_t CellWriter::fmCells(unsigned char clock, unsigned char data) {
  unsigned pattern = 0;
  for (int bit = 7; bit >= 0; --bit)
    pattern = (pattern << 2) | (((clock >> bit) & 1U) << 1) | ((data >> bit) & 1U);
  return static_cast<std::uint16_t>(pattern);
}

unsigned char mfmByteAt(const Cells& cells, std::size_t position) {
  unsigned byte = 0;
  for (int bit = 0; bit < 8; ++bit)
    byte = (byte << 1) | (cells[position + 2 * static_cast<std::size_t>(bit) + 1] & 1U);
  return static_cast<unsigned char>(byte);
}

unsigned char fmByteAt(const Cells& cells, std::size_t position) {
  unsigned byte = 0;
  for (int bit = 0; bit < 8; ++bit)
    byte = (byte << 1) | (cells[position + 4 * static_cast<std::size_t>(bit) + 2] & 1U);
  return static_cast<unsigned char>(byte);
}
