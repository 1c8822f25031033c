#include "formats/codec/track_decoder.h"

#include <algorithm>

#include "formats/codec/crc16.h"
#include "formats/sector_disk.h"

namespace {

// A pattern of FM cells as they stand in a track at double rate.
constexpr std::uint64_t doubled(std::uint16_t pattern) {
  std::uint64_t cells = 0;
  for (int cell = 15; cell >= 0; --cell) cells = (cells << 2) | (((pattern >> cell) & 1U) << 1);
  return cells;
}

constexpr std::uint64_t MFM_SYNC =
    (std::uint64_t{MFM_SYNC_A1} << 32) | (std::uint64_t{MFM_SYNC_A1} << 16) | MFM_SYNC_A1;
constexpr std::uint64_t MFM_SYNC_MASK = (std::uint64_t{1} << 48) - 1;
constexpr std::uint64_t FM_MASK = (std::uint64_t{1} << 32) - 1;
constexpr std::uint64_t FM_ID = doubled(FM_ID_MARK);
constexpr std::uint64_t FM_DATA = doubled(FM_DATA_MARK);
constexpr std::uint64_t FM_DELETED = doubled(FM_DELETED_MARK);

constexpr unsigned char ID_MARK = 0xFE;
constexpr unsigned char DATA_MARK = 0xFB;
constexpr unsigned char DELETED_MARK_BYTE = 0xF8;
constexpr unsigned char SYNC_BYTE = 0xA1;
constexpr int ID_FIELD_BYTES = 6;  // C, H, R, N and the CRC

// How far after an ID its data mark may start, in bytes of its encoding:
// gap 2 and the sync bytes, with room for controllers that write longer.
constexpr int MFM_DATA_REACH = 64;
constexpr int FM_DATA_REACH = 40;
// The longest data field looked for: size codes above 8 read as 8.
constexpr int MAX_DATA_SIZE_CODE = 8;

// A mark found in the cells: its byte, its encoding and where its field
// starts.
struct Mark {
  unsigned char byte = 0;
  bool fm = false;
  std::size_t fieldStart = 0;
};

// The mark whose last cell is at `end`, if one ends there, given the cells
// up to it in `recent` (the newest in the lowest bit).
bool markEndingAt(const Cells& cells, std::size_t end, std::uint64_t recent, Mark& mark) {
  if ((recent & MFM_SYNC_MASK) == MFM_SYNC) {
    if (end + 1 + MFM_BYTE_CELLS > cells.size()) return false;
    mark = {mfmByteAt(cells, end + 1), false, end + 1 + MFM_BYTE_CELLS};
    return mark.byte != SYNC_BYTE;  // a fourth A1: the mark follows it
  }
  const std::uint64_t fm = recent & FM_MASK;
  if (fm == FM_ID || fm == FM_DATA || fm == FM_DELETED) {
    mark = {fm == FM_ID ? ID_MARK : fm == FM_DATA ? DATA_MARK : DELETED_MARK_BYTE, true, end + 1};
    return true;
  }
  return false;
}

// The first mark that ends in [from, until), its cells counted from `from`.
bool nextMark(const Cells& cells, std::size_t from, std::size_t until, Mark& mark) {
  std::uint64_t recent = 0;
  for (std::size_t i = from; i < std::min(until, cells.size()); ++i) {
    recent = (recent << 1) | (cells[i] & 1U);
    if (markEndingAt(cells, i, recent, mark)) return true;
  }
  return false;
}

int byteCells(bool fm) { return fm ? FM_BYTE_CELLS : MFM_BYTE_CELLS; }

// Up to `count` bytes of a field from `start`, as many as the cells hold.
std::vector<unsigned char> readField(const Cells& cells, std::size_t start, bool fm,
                                     std::size_t count) {
  std::vector<unsigned char> bytes;
  const std::size_t size = static_cast<std::size_t>(byteCells(fm));
  for (std::size_t at = start; bytes.size() < count && at + size <= cells.size(); at += size)
    bytes.push_back(fm ? fmByteAt(cells, at) : mfmByteAt(cells, at));
  return bytes;
}

// Whether the CRC after `length` field bytes matches the mark and the field.
bool crcMatches(bool fm, unsigned char markByte, const std::vector<unsigned char>& field,
                std::size_t length) {
  if (field.size() < length + 2) return false;
  const unsigned char prefix[] = {SYNC_BYTE, SYNC_BYTE, SYNC_BYTE, markByte};
  std::uint16_t crc = fm ? crc16(prefix + 3, 1) : crc16(prefix, 4);
  crc = crc16(field.data(), length, crc);
  return crc == ((field[length] << 8) | field[length + 1]);
}

// The data field after an ID that ends at `idEnd`, if its mark comes first.
// Returns where the field and its CRC end when the CRC is good, else 0.
std::size_t readData(const Cells& cells, std::size_t idEnd, DecodedSector& sector) {
  const int reach = sector.fm ? FM_DATA_REACH : MFM_DATA_REACH;
  const std::size_t until = idEnd + static_cast<std::size_t>(reach * byteCells(sector.fm));
  Mark mark;
  bool found = false;
  // A mark of the other encoding is not seen by a controller reading this one.
  for (std::size_t from = idEnd; !found && nextMark(cells, from, until, mark);
       from = mark.fieldStart)
    found = mark.fm == sector.fm;
  if (!found || (mark.byte != DATA_MARK && mark.byte != DELETED_MARK_BYTE)) return 0;
  sector.hasData = true;
  sector.deleted = mark.byte == DELETED_MARK_BYTE;
  const std::size_t length = static_cast<std::size_t>(128)
                             << std::min(sector.n, MAX_DATA_SIZE_CODE);
  std::vector<unsigned char> field = readField(cells, mark.fieldStart, sector.fm, length + 2);
  sector.dataCrcGood = crcMatches(sector.fm, mark.byte, field, length);
  if (field.size() >= length + 2)
    sector.dataCrc = static_cast<std::uint16_t>(field[length] << 8 | field[length + 1]);
  field.resize(std::min(field.size(), length));
  sector.data = std::move(field);
  if (!sector.dataCrcGood) return 0;
  return mark.fieldStart + (length + 2) * static_cast<std::size_t>(byteCells(sector.fm));
}

}  // namespace

std::vector<DecodedSector> decodeTrack(const Cells& cells) {
  std::vector<DecodedSector> sectors;
  std::uint64_t recent = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    recent = (recent << 1) | (cells[i] & 1U);
    Mark mark;
    if (!markEndingAt(cells, i, recent, mark) || mark.byte != ID_MARK) continue;
    const std::vector<unsigned char> id =
        readField(cells, mark.fieldStart, mark.fm, ID_FIELD_BYTES);
    if (id.size() < ID_FIELD_BYTES) break;
    DecodedSector sector;
    sector.c = id[0];
    sector.h = id[1];
    sector.r = id[2];
    sector.n = id[3];
    sector.fm = mark.fm;
    sector.idCrcGood = crcMatches(mark.fm, ID_MARK, id, 4);
    const std::size_t idEnd =
        mark.fieldStart + static_cast<std::size_t>(ID_FIELD_BYTES * byteCells(mark.fm));
    const std::size_t dataEnd = sector.idCrcGood ? readData(cells, idEnd, sector) : 0;
    sectors.push_back(std::move(sector));
    // Data read whole are data: what looks like a mark of the other encoding
    // inside them is not one. Data with a bad CRC may hide the next IDs.
    if (dataEnd > i) {
      i = dataEnd - 1;
      recent = 0;
    }
  }
  return sectors;
}

std::vector<StoredSector> toRecords(const std::vector<DecodedSector>& sectors) {
  const auto count = std::count_if(sectors.begin(), sectors.end(),
                                   [](const DecodedSector& sector) { return sector.idCrcGood; });
  std::vector<StoredSector> records;
  for (const DecodedSector& sector : sectors) {
    if (!sector.idCrcGood) continue;
    SectorFlags flags;
    flags.density = sector.fm ? DENSITY_SINGLE : DENSITY_DOUBLE;
    if (!sector.hasData) {
      flags.status = STATUS_NO_DATA_MARK;
    } else {
      flags.deleted = sector.deleted ? DELETED_MARK : 0;
      flags.status = !sector.dataCrcGood ? STATUS_DATA_CRC
                     : sector.deleted    ? STATUS_DELETED_DATA
                                         : STATUS_NORMAL;
    }
    records.push_back(makeRecord(sector.c, sector.h, sector.r, sector.n, static_cast<int>(count),
                                 flags,
                                 sector.hasData ? sector.data : std::vector<unsigned char>{}));
  }
  return records;
}
