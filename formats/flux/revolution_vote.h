// The sectors of a track read in several revolutions, as one copy of each.
//
// A sector takes the first revolution that read its ID and data with good
// CRCs. Where none did, the revolutions' copies of its data are voted byte
// by byte, and the vote counts as good when its CRC matches; otherwise the
// vote is kept with its data CRC error.
#pragma once

#include <vector>

#include "formats/codec/track_decoder.h"

struct CombinedSector {
  DecodedSector sector;
  bool voted = false;  // good by the vote of revolutions none of which was
};

// One copy of every sector whose ID some revolution read with a good CRC, in
// the order of the track: those of the first revolution, and a sector that a
// later one alone found after the sector it follows there. The same ID twice
// in a revolution is two sectors.
std::vector<CombinedSector> combineRevolutions(
    const std::vector<std::vector<DecodedSector>>& revolutions);
