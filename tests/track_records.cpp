/*
 * Builds the record list a track should give back after decoding, and compares two such lists in
 * order, whole headers first and then data.
 */
#include "track_records.h"

#include <gtest/gtest.h>

#include "formats/sector_disk.h"

namespace d88test {

std::vector<StoredSector> readBack(const std::vector<StoredSector>& records) {
  std::vector<StoredSector> back;
  for (const StoredSector& record : records) {
    const SectorHeader fields = record.fields();
    SectorFlags flags = fields.flags;
    if (flags.status == STATUS_ID_CRC) continue;
    if (flags.status == STATUS_DELETED_DATA) flags.deleted = DELETED_MARK;
    // Only a normal status becomes the deleted one here; a deleted record that already has an
    // error status keeps it.
    if (flags.deleted == DELETED_MARK && flags.status == STATUS_NORMAL)
      flags.status = STATUS_DELETED_DATA;
    const bool noData = flags.status == STATUS_NO_DATA_MARK;
    back.push_back(makeRecord(fields.c, fields.h, fields.r, fields.n, 0, flags,
                              noData ? std::vector<unsigned char>{} : record.data));
  }
  // The count waits until the loop has dropped the ID CRC records: 16 records with one dropped put
  // 15 in each header.
  for (StoredSector& record : back)
    writeLe16(record.header + SECTOR_COUNT_OFFSET, static_cast<std::uint16_t>(back.size()));
  return back;
}

void expectSameRecords(const std::vector<StoredSector>& got, const std::vector<StoredSector>& want,
                       const std::string& what) {
  // ASSERT_EQ returns from this function on a mismatch, so the loop can index both lists by one
  // size.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    using Bytes = std::vector<unsigned char>;
    EXPECT_EQ(Bytes(got[i].header, got[i].header + SECTOR_HEADER_SIZE),
              Bytes(want[i].header, want[i].header + SECTOR_HEADER_SIZE))
        << what << ", record " << i;
    EXPECT_EQ(got[i].data, want[i].data) << what << ", record " << i;
  }
}

}  // namespace d88test
