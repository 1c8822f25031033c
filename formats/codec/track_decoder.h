// Finding the sectors of one revolution of a track by their marks, MFM and
// FM alike, as a floppy controller reads them.
#pragma once

#include <cstdint>
#include <vector>

#include "d88/sector_record.h"
#include "formats/codec/cells.h"

struct DecodedSector {
  int c = 0, h = 0, r = 0, n = 0;  // the ID field
  bool fm = false;                 // found by FM marks (else MFM)
  bool idCrcGood = false;
  bool hasData = false;  // a data mark followed the ID
  bool deleted = false;  // the data mark was F8
  bool dataCrcGood = false;
  std::uint16_t dataCrc = 0;        // the CRC read after the data, when the cells held it
  std::vector<unsigned char> data;  // 128 << n bytes when hasData (fewer if the cells ended)
};

// Every ID mark of one revolution in order, MFM and FM alike. A data mark
// belongs to the ID in front of it when it comes within a gap's reach and
// before any other mark, in the ID's encoding.
std::vector<DecodedSector> decodeTrack(const Cells& cells);

// The records a D88 image keeps of them: an ID with a bad CRC is no sector;
// a bad data CRC is status 0xB0; an ID without data 0xF0 with no data; a
// deleted mark 0x10 (deleted and status); FM is density 0x40.
std::vector<StoredSector> toRecords(const std::vector<DecodedSector>& sectors);
