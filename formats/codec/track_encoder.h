// Laying out the records of one track as a floppy controller formats and
// writes it: the IBM System 34 layout in MFM, the 3740 layout in FM (at
// double rate), each record in its own density, so that a track of FM
// records (density 0x40) is an FM track and a track that mixes the two keeps
// each record as it was read. The track's start (gap 4a, the index mark and
// gap 1) and its end up to the index take the density of its first record.
//
// Gap 3 is the largest of 54 down to 8 bytes with which the track fits one
// revolution. A record keeps what the controller said of it: a deleted mark
// is the data mark F8, status 0xB0 a wrong data CRC, 0xA0 a wrong ID CRC,
// 0xF0 (and 0xE0) an ID with no data field. A record's data field holds its
// data as stored, so one whose data length is not 128 << N reads back at
// 128 << N with a data CRC error.
#pragma once

#include <string>
#include <vector>

#include "d88/sector_record.h"
#include "formats/codec/cells.h"

struct TrackGeometry {
  // One revolution in cells at the MFM cell rate: 100,000 at 250 kbit/s and
  // 300 rpm.
  int cells = 100000;
};

inline constexpr int LARGEST_GAP3 = 54;
inline constexpr int SMALLEST_GAP3 = 8;

// How many bytes, of the density of the track's first record, the records
// need beyond one revolution with the smallest gap 3; 0 when they fit.
int bytesOver(const std::vector<StoredSector>& records, const TrackGeometry& geometry);

// The cells of one revolution, exactly geometry.cells of them, from the
// index. False, with the reason in `reason` and `cells` empty, when the
// records do not fit one revolution.
[[nodiscard]] bool encodeTrack(const std::vector<StoredSector>& records,
                               const TrackGeometry& geometry, Cells& cells, std::string& reason);
