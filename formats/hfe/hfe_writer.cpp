/*
 * Lays a disk out as a complete image in memory: a header block, a track table block, then a run
 * of blocks of equal size for each cylinder. All sizes follow from the cells per side, so the
 * buffer is allocated once, filled with zeros, and each track is encoded and packed straight into
 * its place. One cell buffer serves all tracks in turn. The first track that cannot be encoded
 * ends the writing.
 */
#include "formats/hfe/hfe_writer.h"

#include <algorithm>
#include <cstring>

#include "catalog/catalog.h"
#include "formats/codec/track_encoder.h"
#include "formats/hfe/hfe_format.h"

namespace {

constexpr int DOUBLE_DENSITY_RATE = 250;
// At 360 rpm a revolution lasts 166.7 ms; 300 kbit/s is 600,000 cells a second, which again makes
// 100,000 cells.
constexpr int DOUBLE_DENSITY_RATE_AT_360 = 300;
constexpr int HIGH_DENSITY_RATE = 500;
constexpr int DOUBLE_DENSITY_CELLS = 100000;  // 200 ms at 2 us
constexpr int HIGH_DENSITY_CELLS = 166667;    // 166.7 ms at 1 us
constexpr std::size_t TRACK_TABLE_BLOCK = 1;
constexpr std::size_t FIRST_TRACK_BLOCK = 2;

bool isHighDensity(const SectorDisk& disk) { return disk.mediaType() == MEDIA_2HD; }

// The test for empty is needed because `all_of` is true of no records, which would make an
// unformatted track FM.
bool trackIsFm(const std::vector<StoredSector>& records) {
  return !records.empty() &&
         std::all_of(records.begin(), records.end(), [](const StoredSector& record) {
           return record.header[SECTOR_DENSITY_OFFSET] == DENSITY_SINGLE;
         });
}

void writeHeader(const SectorDisk& disk, const HfeOptions& options, int cylinders,
                 unsigned char* header) {
  // Fields not set below, among them the alternative encodings of track 0, keep 0xFF.
  std::memset(header, 0xFF, HFE_BLOCK);
  std::memcpy(header, HFE_V1_SIGNATURE, HFE_SIGNATURE_LENGTH);
  header[HFE_REVISION_OFFSET] = 0;
  header[HFE_CYLINDERS_OFFSET] = static_cast<unsigned char>(cylinders);
  header[HFE_SIDES_OFFSET] = HEADS;
  // Track 0 alone decides the encoding given for the whole file; if it mixes densities, the header
  // says MFM.
  const bool fm = !disk.tracks.empty() && trackIsFm(disk.tracks[0]);
  header[HFE_ENCODING_OFFSET] = fm ? HFE_ENCODING_FM : HFE_ENCODING_MFM;
  // High density comes first, so `rpm360` has no effect on a 2HD disk.
  const int rate = isHighDensity(disk) ? HIGH_DENSITY_RATE
                   : options.rpm360    ? DOUBLE_DENSITY_RATE_AT_360
                                       : DOUBLE_DENSITY_RATE;
  writeLe16(header + HFE_BIT_RATE_OFFSET, static_cast<std::uint16_t>(rate));
  writeLe16(header + HFE_RPM_OFFSET, 0);
  header[HFE_INTERFACE_OFFSET] = HFE_INTERFACE_SHUGART_DD;
  writeLe16(header + HFE_TRACK_LIST_OFFSET, TRACK_TABLE_BLOCK);
  header[HFE_WRITE_ALLOWED_OFFSET] = HFE_WRITE_ALLOWED;
  header[HFE_SINGLE_STEP_OFFSET] = options.doubleStep ? HFE_DOUBLE_STEP : HFE_SINGLE_STEP;
}

// Puts the cells of one side into the blocks of its cylinder, which start
// at `blocks`.
bool littleEndian() {
  const std::uint16_t one = 1;
  unsigned char first = 0;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

// Eight cells (each 0 or 1) as a byte, the first in its lowest bit: side by
// side in the bytes of a number, first in the lowest, the multiplication
// moves each to its bit of the top byte.
unsigned char packedCells(const std::uint8_t* cells) {
  std::uint64_t eight = 0;
  if (littleEndian())
    std::memcpy(&eight, cells, sizeof eight);
  else
    for (int k = 0; k < 8; ++k) eight |= static_cast<std::uint64_t>(cells[k]) << (8 * k);
  // Cell k is at bit 8k, and bit 56 - 7k of the multiplier lifts it to bit 56 + k. Cells 1, 1, 0,
  // 0, 0, 0, 0, 1 give 0x83. No two partial products share a bit as long as the cells are 0 or 1,
  // so nothing carries into the top byte.
  return static_cast<unsigned char>((eight * 0x0102040810204080ULL) >> 56);
}

// Puts the cells of one side into the blocks of its cylinder, which start
// at `blocks`.
void placeSide(const Cells& cells, int side, unsigned char* blocks) {
  // Cells that do not fill a last byte are not written; `hfeTrackCells` gives a multiple of 8.
  const std::size_t bytes = cells.size() / 8;
  for (std::size_t chunk = 0; chunk * HFE_SIDE_CHUNK < bytes; ++chunk) {
    unsigned char* to =
        blocks + chunk * HFE_BLOCK + static_cast<std::size_t>(side) * HFE_SIDE_CHUNK;
    const std::size_t first = chunk * HFE_SIDE_CHUNK;
    // The last chunk may be short: 12,500 bytes are 48 full chunks and 212 bytes, and the rest of
    // that chunk keeps the zeros of the buffer.
    const std::size_t last = std::min(bytes, first + HFE_SIDE_CHUNK);
    for (std::size_t byte = first; byte < last; ++byte)
      *to++ = packedCells(cells.data() + byte * 8);
  }
}

// The disk's track list can end before its last cylinder does. The empty list is static so that
// the returned reference stays valid.
const std::vector<StoredSector>& trackRecords(const SectorDisk& disk, int track) {
  static const std::vector<StoredSector> none;
  return track < static_cast<int>(disk.tracks.size()) ? disk.tracks[static_cast<std::size_t>(track)]
                                                      : none;
}

}  // namespace

int hfeTrackCells(const SectorDisk& disk) {
  const int cells = isHighDensity(disk) ? HIGH_DENSITY_CELLS : DOUBLE_DENSITY_CELLS;
  // 100,000 stays as it is; 166,667 becomes 166,672.
  return (cells + 7) / 8 * 8;
}

bool writeHfe(const SectorDisk& disk, const HfeOptions& options, Language language,
              std::vector<unsigned char>& out, std::string& reason) {
  // A disk without cylinders still gets one, so the file has a track to describe.
  const int cylinders = std::max(disk.cylinders(), 1);
  const TrackGeometry geometry{hfeTrackCells(disk)};
  const std::size_t sideBytes = static_cast<std::size_t>(geometry.cells) / 8;
  // Rounds up to whole chunks: 12,500 bytes a side take 49 blocks, 20,834 take 82. A block carries
  // one chunk of each side, so the second side adds none.
  const std::size_t cylinderBlocks = (sideBytes + HFE_SIDE_CHUNK - 1) / HFE_SIDE_CHUNK;
  out.assign((FIRST_TRACK_BLOCK + static_cast<std::size_t>(cylinders) * cylinderBlocks) * HFE_BLOCK,
             0);
  writeHeader(disk, options, cylinders, out.data());
  unsigned char* table = out.data() + TRACK_TABLE_BLOCK * HFE_BLOCK;
  std::memset(table, 0xFF, HFE_BLOCK);
  Cells cells;
  for (int cylinder = 0; cylinder < cylinders; ++cylinder) {
    const std::size_t first =
        FIRST_TRACK_BLOCK + static_cast<std::size_t>(cylinder) * cylinderBlocks;
    unsigned char* entry = table + static_cast<std::size_t>(cylinder) * HFE_TRACK_ENTRY_SIZE;
    writeLe16(entry, static_cast<std::uint16_t>(first));
    // Both sides together, without the padding of the last block: 25,000, or 41,668 for a 2HD
    // disk, which still fits 16 bits.
    writeLe16(entry + 2, static_cast<std::uint16_t>(2 * sideBytes));
    for (int side = 0; side < HEADS; ++side) {
      const int track = trackOf(cylinder, side);
      const std::vector<StoredSector>& records = trackRecords(disk, track);
      if (!encodeTrack(records, geometry, cells, reason)) {
        // Replaces whatever the encoder left in `reason` with a message in the user's language
        // that names the track and how far it is over.
        reason = fillIn(translate(language, "track {0} (cylinder {1}, head {2}) does not fit: {3}"),
                        {std::to_string(track), std::to_string(cylinder), std::to_string(side),
                         fillIn(translate(language,
                                          "{0} bytes too long for one revolution, even "
                                          "with the smallest gaps"),
                                {std::to_string(bytesOver(records, geometry))})});
        return false;
      }
      placeSide(cells, side, out.data() + first * HFE_BLOCK);
    }
  }
  return true;
}
