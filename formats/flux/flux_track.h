// One track's revolutions of flux as the sectors each revolution holds.
//
// A flux file does not say at what bit rate a track was written, and a
// drive that spins at 360 rpm reads a 300 rpm disk at a rate of its own, so
// every rate a PC's controller reads at is a candidate: the one the
// intervals fit best is tried first, and the first whose decode finds good
// sectors is kept. MFM and FM are told apart by the decoder, per sector.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/codec/track_decoder.h"

// The MFM cell widths, in nanoseconds, of the bit rates tried: 250, 300 and
// 500 kbit/s.
inline constexpr double CANDIDATE_CELL_NS[] = {2000.0, 1e6 / 600.0, 1000.0};

struct FluxTrack {
  double cellNs = 0;  // the candidate kept
  std::vector<std::vector<DecodedSector>> revolutions;
};

// The sectors of every revolution of `revolutions` (intervals in
// nanoseconds), at the candidate width whose decode finds a sector with good
// CRCs; when none does, at the one that finds the most good IDs.
FluxTrack decodeFluxTrack(const std::vector<std::vector<std::uint32_t>>& revolutions);
