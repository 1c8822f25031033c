// What a track of records gives back once it has been laid out as cells and
// read again, and the comparison of record lists, for the codec's and the
// formats' round trips.
#pragma once

#include <string>
#include <vector>

#include "d88/sector_record.h"

namespace d88test {

// The records as a controller reads them back: a record with an ID CRC
// error is gone, a deleted mark is the deleted flag and status 0x10 (0xB0
// with a data error), a record without a data field keeps no data, and the
// count is the track's.
std::vector<StoredSector> readBack(const std::vector<StoredSector>& records);

// Fails the calling test, naming `what`, where the records differ in a
// header byte or their data.
void expectSameRecords(const std::vector<StoredSector>& got, const std::vector<StoredSector>& want,
                       const std::string& what);

}  // namespace d88test
