/*
 * Turns an HFE image into sector records: the header and track table are checked first, then each
 * table entry leads to a cylinder whose interleaved sides are pulled apart, expanded into cells
 * and handed to the track decoder. The two versions share this path and part only where bytes
 * become cells, since version 3 mixes opcodes in with them. Refusals come before the disk is
 * touched; after that, a track the data does not cover just gives fewer cells.
 */
#include "formats/hfe/hfe_reader.h"

#include <algorithm>
#include <cstring>

#include "catalog/catalog.h"
#include "formats/codec/track_decoder.h"
#include "formats/hfe/hfe_format.h"

namespace {

// Bit rates from this one up are a high-density disk's.
constexpr int HIGH_DENSITY_RATE = 400;
// Cylinders beyond this many are an 80-track disk's.
constexpr int MOST_2D_CYLINDERS = 42;

// Takes bits out lowest first and pushes them in from the right, so a stored 0x8F comes out as
// 0xF1, the index opcode.
unsigned char reversed(unsigned char byte) {
  unsigned value = 0;
  for (int bit = 0; bit < 8; ++bit) value = (value << 1) | ((byte >> bit) & 1U);
  return static_cast<unsigned char>(value);
}

void appendCells(Cells& cells, unsigned char byte, int firstBit = 0) {
  for (int bit = firstBit; bit < 8; ++bit)
    cells.push_back(static_cast<std::uint8_t>((byte >> bit) & 1U));
}

// The bytes of one side of a cylinder, as far as the file holds them.
std::vector<unsigned char> sideBytes(const unsigned char* data, std::size_t size, std::size_t start,
                                     std::size_t length, int side) {
  std::vector<unsigned char> bytes;
  bytes.reserve(length);
  for (std::size_t done = 0; done < length; done += HFE_SIDE_CHUNK) {
    // The sides alternate in chunks of 256: for side 1, byte 256 of a cylinder starting at 1024 is
    // at 1024 + 512 + 256 = 1792.
    const std::size_t at = start + (done / HFE_SIDE_CHUNK) * HFE_BLOCK +
                           static_cast<std::size_t>(side) * HFE_SIDE_CHUNK;
    if (at >= size) break;
    const std::size_t take = std::min({HFE_SIDE_CHUNK, length - done, size - at});
    bytes.insert(bytes.end(), data + at, data + at + take);
    if (take < HFE_SIDE_CHUNK && done + take < length) break;
  }
  return bytes;
}

// Version 3's bytes as cells: its opcodes carried out, the revolution
// turned to start at the index when one is set.
Cells v3Cells(const std::vector<unsigned char>& bytes) {
  Cells cells;
  cells.reserve(bytes.size() * 8);
  std::size_t index = 0;
  std::uint32_t weak = 0x2545F491;  // weak cells differ from read to read; any bits will do
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char op = reversed(bytes[i]);
    if (op == HFE_OP_NOP) continue;
    if (op == HFE_OP_INDEX) {
      // A position in cells, not bytes, because opcodes add no cells or a different number of
      // them. The last index opcode wins.
      index = cells.size();
    } else if (op == HFE_OP_BIT_RATE) {
      ++i;  // the cells stay cells: the rate only says how long they last
    } else if (op == HFE_OP_SKIP_BITS && i + 2 < bytes.size()) {
      // The count is stored as the cells are, first bit lowest.
      const unsigned char count = reversed(bytes[i + 1]);
      // A stored 0xC0 mirrors to 3 and is used so; a stored 0x03 mirrors to 192, out of range, and
      // its own low three bits give 3 as well.
      const int skip = count >= 1 && count <= 7 ? count : bytes[i + 1] & 7;
      appendCells(cells, bytes[i + 2], skip);
      i += 2;
    } else if (op == HFE_OP_RANDOM) {
      // Takes the middle bits, as the low bits of such a generator repeat after short periods. The
      // start value is fixed, so the same bytes give the same cells on each call.
      weak = weak * 1103515245U + 12345U;
      appendCells(cells, static_cast<unsigned char>(weak >> 16));
    } else {
      appendCells(cells, bytes[i]);
    }
  }
  // The cells before the index move to the end, so none is lost. Without an index opcode `index`
  // is 0 and the order stays.
  std::rotate(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(index), cells.end());
  return cells;
}

Cells v1Cells(const std::vector<unsigned char>& bytes) {
  Cells cells;
  cells.reserve(bytes.size() * 8);
  for (const unsigned char byte : bytes) appendCells(cells, byte);
  return cells;
}

int mediaOf(const unsigned char* header, int cylinders) {
  if (readLe16(header + HFE_BIT_RATE_OFFSET) >= HIGH_DENSITY_RATE) return MEDIA_2HD;
  return cylinders > MOST_2D_CYLINDERS ? MEDIA_2DD : MEDIA_2D;
}

}  // namespace

bool isHfe(const unsigned char* data, std::size_t size) {
  return size >= HFE_SIGNATURE_LENGTH &&
         (std::memcmp(data, HFE_V1_SIGNATURE, HFE_SIGNATURE_LENGTH) == 0 ||
          std::memcmp(data, HFE_V3_SIGNATURE, HFE_SIGNATURE_LENGTH) == 0);
}

bool readHfe(const unsigned char* data, std::size_t size, SectorDisk& disk, std::string& label,
             std::string& reason) {
  if (!isHfe(data, size) || size < HFE_BLOCK) {
    reason = catalogMessage("the HFE header is cut short");
    return false;
  }
  const bool v3 = std::memcmp(data, HFE_V3_SIGNATURE, HFE_SIGNATURE_LENGTH) == 0;
  const int cylinders = data[HFE_CYLINDERS_OFFSET];
  const int sides = data[HFE_SIDES_OFFSET];
  const std::size_t table = readLe16(data + HFE_TRACK_LIST_OFFSET) * HFE_BLOCK;
  if (sides < 1 || sides > HEADS) {
    reason = catalogMessage("the HFE header gives neither 1 nor 2 sides");
    return false;
  }
  // `table` is compared first because the unsigned subtraction would wrap if it were past the end.
  // 80 cylinders need 320 bytes here.
  if (table > size || size - table < static_cast<std::size_t>(cylinders) * HFE_TRACK_ENTRY_SIZE) {
    reason = catalogMessage("the HFE track table lies beyond the end of the file");
    return false;
  }
  disk = SectorDisk{};
  disk.setMediaType(mediaOf(data, cylinders));
  // Room for both heads even when the file has one side, whose missing tracks then stay empty.
  disk.tracks.assign(static_cast<std::size_t>(std::min(cylinders * HEADS, MAX_TRACKS)), {});
  for (int cylinder = 0; cylinder < cylinders && trackOf(cylinder, 0) < MAX_TRACKS; ++cylinder) {
    const unsigned char* entry =
        data + table + static_cast<std::size_t>(cylinder) * HFE_TRACK_ENTRY_SIZE;
    const std::size_t start = readLe16(entry) * HFE_BLOCK;
    // The entry counts both sides together: 25,000 means 12,500 bytes for each.
    const std::size_t length = readLe16(entry + 2) / 2;
    for (int side = 0; side < sides; ++side) {
      const std::vector<unsigned char> bytes = sideBytes(data, size, start, length, side);
      const Cells cells = v3 ? v3Cells(bytes) : v1Cells(bytes);
      disk.tracks[static_cast<std::size_t>(trackOf(cylinder, side))] =
          toRecords(decodeTrack(cells));
    }
  }
  while (!disk.tracks.empty() && disk.tracks.back().empty()) disk.tracks.pop_back();
  label = v3 ? "HFE v3" : "HFE v1";
  return true;
}
