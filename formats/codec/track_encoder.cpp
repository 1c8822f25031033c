/*
 * Turns a track's records into the cells of one revolution. encodeTrack first finds, with
 * cellsUsed, the largest gap 3 that fits, then writes the track's start, each record through
 * writeRecord, and gap bytes up to the index. Measuring and writing are separate code over the
 * same Layout figures, so a field changed in one must be changed in the other. The FieldWriters of
 * a track all add to one CellWriter, each with its own density and running CRC.
 */
#include "formats/codec/track_encoder.h"

#include "catalog/catalog.h"
#include "formats/codec/crc16.h"

namespace {

// The layouts' gaps and sync runs, in bytes of their density.
struct Layout {
  int gap4a, indexSync, gap1, idSync, gap2, dataSync;
  unsigned char gapByte;
};
constexpr Layout MFM_LAYOUT = {80, 12, 50, 12, 22, 12, 0x4E};
constexpr Layout FM_LAYOUT = {40, 6, 26, 6, 11, 6, 0xFF};

constexpr unsigned char INDEX_MARK = 0xFC;
constexpr unsigned char ID_MARK = 0xFE;
constexpr unsigned char DATA_MARK = 0xFB;
constexpr unsigned char DELETED_DATA_MARK = 0xF8;
constexpr unsigned char SYNC_BYTE = 0xA1;
constexpr unsigned char FM_MARK_CLOCK = 0xC7;
constexpr std::uint16_t WRONG_CRC = 0xFFFF;  // turned into every CRC that must not match

bool isFm(const StoredSector& record) {
  return record.header[SECTOR_DENSITY_OFFSET] == DENSITY_SINGLE;
}
const Layout& layoutOf(bool fm) { return fm ? FM_LAYOUT : MFM_LAYOUT; }
long byteCells(bool fm) { return fm ? FM_BYTE_CELLS : MFM_BYTE_CELLS; }

// A record with a bad ID CRC still gets its data field. recordBytes and writeRecord both ask this,
// so that the length measured is the length written.
bool hasDataField(const SectorHeader& fields) {
  return fields.flags.status != STATUS_NO_DATA_MARK &&
         fields.flags.status != STATUS_NO_ADDRESS_MARK;
}

// The marks' bytes (4 for the three A1 in MFM, 1 in FM) and the field bytes
// of a record in its density, gap 3 left out.
long recordBytes(const StoredSector& record) {
  const bool fm = isFm(record);
  const Layout& layout = layoutOf(fm);
  const int mark = fm ? 1 : 4;
  // The 4 and the 2 are C, H, R, N and their CRC. A 256-byte MFM record takes 12 + 4 + 4 + 2 + 22
  // = 44 bytes here and 12 + 4 + 256 + 2 = 274 below, 318 in all.
  long bytes = layout.idSync + mark + 4 + 2 + layout.gap2;
  if (hasDataField(record.fields()))
    bytes += layout.dataSync + mark + static_cast<long>(record.data.size()) + 2;
  return bytes;
}

long startBytes(bool fm) {
  const Layout& layout = layoutOf(fm);
  return layout.gap4a + layout.indexSync + (fm ? 1 : 4) + layout.gap1;
}

// The cells the records take with gap 3 of `gap3` bytes after each.
long cellsUsed(const std::vector<StoredSector>& records, int gap3) {
  const bool fm = !records.empty() && isFm(records.front());
  long cells = startBytes(fm) * byteCells(fm);
  for (const StoredSector& record : records)
    cells += (recordBytes(record) + gap3) * byteCells(isFm(record));
  return cells;
}

// Writes the bytes of one density, the marks with their missing clocks.
class FieldWriter {
 public:
  FieldWriter(CellWriter& out, bool fm) : out_(out), fm_(fm) {}

  void run(unsigned char byte, int count) {
    if (fm_)
      out_.fmBytes(byte, count);
    else
      out_.mfmBytes(byte, count);
  }
  // The mark of a field and its sync in front; the CRC starts over.
  void mark(unsigned char byte, unsigned char fmClock) {
    const unsigned char syncs[] = {SYNC_BYTE, SYNC_BYTE, SYNC_BYTE};
    crc_ = CRC16_INITIAL;
    if (fm_) {
      out_.fmPattern(CellWriter::fmCells(fmClock, byte));
    } else {
      for (int i = 0; i < 3; ++i) out_.mfmPattern(MFM_SYNC_A1);
      // The syncs go out as cell patterns, not bytes, so their value is put through the CRC here;
      // in FM the CRC begins at the mark byte itself.
      crc_ = crc16(syncs, 3);
      out_.mfmByte(byte);
    }
    crc_ = crc16(&byte, 1, crc_);
  }
  void indexMark() {
    if (fm_) {
      out_.fmPattern(FM_INDEX_MARK);
      return;
    }
    for (int i = 0; i < 3; ++i) out_.mfmPattern(MFM_SYNC_C2);
    out_.mfmByte(INDEX_MARK);
  }
  void bytes(const unsigned char* data, std::size_t length) {
    crc_ = crc16(data, length, crc_);
    if (fm_)
      out_.fmBytes(data, length);
    else
      out_.mfmBytes(data, length);
  }
  // Stores the CRC high byte first. It must follow the field's last bytes directly, as the next
  // mark starts the CRC over. Flipping all sixteen bits gives a value that can never equal the
  // right one: 0x1234 becomes 0xEDCB.
  void crc(bool right) {
    const std::uint16_t value = right ? crc_ : static_cast<std::uint16_t>(crc_ ^ WRONG_CRC);
    const unsigned char stored[] = {static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value)};
    if (fm_)
      out_.fmBytes(stored, 2);
    else
      out_.mfmBytes(stored, 2);
  }

 private:
  CellWriter& out_;
  bool fm_;
  std::uint16_t crc_ = CRC16_INITIAL;
};

void writeRecord(CellWriter& out, const StoredSector& record, int gap3) {
  const bool fm = isFm(record);
  const Layout& layout = layoutOf(fm);
  const SectorHeader fields = record.fields();
  FieldWriter field(out, fm);
  field.run(0x00, layout.idSync);
  field.mark(ID_MARK, FM_MARK_CLOCK);
  field.bytes(record.header + SECTOR_C_OFFSET, 4);
  field.crc(fields.flags.status != STATUS_ID_CRC);
  field.run(layout.gapByte, layout.gap2);
  if (hasDataField(fields)) {
    // Either sign is enough: a deleted record whose status reports a CRC error has only the flag
    // to show it.
    const bool deleted =
        fields.flags.deleted == DELETED_MARK || fields.flags.status == STATUS_DELETED_DATA;
    field.run(0x00, layout.dataSync);
    field.mark(deleted ? DELETED_DATA_MARK : DATA_MARK, FM_MARK_CLOCK);
    field.bytes(record.data.data(), record.data.size());
    field.crc(fields.flags.status != STATUS_DATA_CRC);
  }
  field.run(layout.gapByte, gap3);
}

}  // namespace

int bytesOver(const std::vector<StoredSector>& records, const TrackGeometry& geometry) {
  const long over = cellsUsed(records, SMALLEST_GAP3) - geometry.cells;
  if (over <= 0) return 0;
  const long size = byteCells(!records.empty() && isFm(records.front()));
  // Rounded up, so that a single cell too many already counts as one byte.
  return static_cast<int>((over + size - 1) / size);
}

bool encodeTrack(const std::vector<StoredSector>& records, const TrackGeometry& geometry,
                 Cells& cells, std::string& reason) {
  cells.clear();
  // Eighteen MFM records of 256 bytes, for example: 100,000 cells at 16 a byte are 6,250 bytes,
  // the start takes 146, and 146 + 18 * (318 + gap 3) stays within them once gap 3 is down to 21.
  int gap3 = LARGEST_GAP3;
  while (gap3 > SMALLEST_GAP3 && cellsUsed(records, gap3) > geometry.cells) --gap3;
  if (cellsUsed(records, gap3) > geometry.cells) {
    reason =
        fillIn(catalogMessage("{0} bytes too long for one revolution, even with the smallest gaps"),
               {std::to_string(bytesOver(records, geometry))});
    return false;
  }
  const auto size = static_cast<std::size_t>(geometry.cells);
  cells.reserve(size + FM_BYTE_CELLS);
  CellWriter out(cells);
  const bool fm = !records.empty() && isFm(records.front());
  const Layout& layout = layoutOf(fm);
  if (!records.empty()) {
    FieldWriter start(out, fm);
    start.run(layout.gapByte, layout.gap4a);
    start.run(0x00, layout.indexSync);
    start.indexMark();
    start.run(layout.gapByte, layout.gap1);
  }
  for (const StoredSector& record : records) writeRecord(out, record, gap3);
  FieldWriter end(out, fm);
  while (cells.size() < size) end.run(layout.gapByte, 1);
  // The last gap byte may run past the index by less than its own length, which is why room for
  // one more byte was reserved. The cut takes gap fill only, as the records were found to fit.
  cells.resize(size);
  return true;
}
