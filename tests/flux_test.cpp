// Flux to sectors: the clock-recovering loop at the limits a real dump
// reaches (speed, jitter, a wandering speed, the bit rates and 360 rpm), and
// the bit rate and encoding found per track. The revolutions combined are
// the SCP tests'.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "d88_writer.h"
#include "flux_builder.h"
#include "formats/codec/track_decoder.h"
#include "formats/codec/track_encoder.h"
#include "formats/flux/flux_track.h"
#include "formats/flux/pll.h"
#include "formats/sector_disk.h"
#include "track_records.h"

namespace {

using d88test::Bytes;

std::vector<StoredSector> standardTrack(int track, int count, int n, int density = DENSITY_DOUBLE) {
  std::vector<StoredSector> records;
  for (int r = 1; r <= count; ++r)
    records.push_back(makeRecord(track / 2, track % 2, r, n, count, {density, 0, STATUS_NORMAL},
                                 d88test::sectorPattern(track, r, 3, 128 << n)));
  return records;
}

// 2D at 300 rpm: 250 kbit/s, 2 us cells, 100,000 of them. The same disk in a
// 360 rpm drive: 300 kbit/s. 2HD: 500 kbit/s at 360 rpm.
constexpr double CELL_250 = 2000.0;
constexpr double CELL_300 = 1e6 / 600.0;
constexpr double CELL_500 = 1000.0;

struct TrackKind {
  const char* name;
  std::vector<StoredSector> records;
  int cells;
  double cellNs;
};

std::vector<TrackKind> trackKinds() {
  return {
      {"2D MFM", standardTrack(3, 16, 1), 100000, CELL_250},
      {"2D FM", standardTrack(0, 16, 0, DENSITY_SINGLE), 100000, CELL_250},
      {"2D at 360 rpm", standardTrack(3, 16, 1), 100000, CELL_300},
      {"2HD", standardTrack(9, 8, 3), 166667, CELL_500},
  };
}

// The edges of what the loop must hold, for every kind of track: a disk
// spun 5 % fast or slow, every transition up to 12 % of a cell off its
// place, both at once, and a drive whose speed wanders 5 % within the
// revolution.
TEST(Pll, HoldsSpeedAndJitterAtTheirLimits) {
  const FluxShape shapes[] = {
      {1.0, 0.0, 1},   {0.95, 0.0, 2},  {1.05, 0.0, 3},       {1.0, 0.12, 4},
      {0.95, 0.12, 5}, {1.05, 0.12, 6}, {1.0, 0.12, 7, 0.05}, {1.05, 0.12, 8, 0.05},
  };
  for (const TrackKind& kind : trackKinds())
    for (const FluxShape& shape : shapes) {
      const std::string name = std::string(kind.name) + " at " + std::to_string(shape.timeScale) +
                               " jitter " + std::to_string(shape.jitter) + " wobble " +
                               std::to_string(shape.wobble);
      Cells written;
      std::string reason;
      ASSERT_TRUE(encodeTrack(kind.records, {kind.cells}, written, reason)) << reason;
      const std::vector<std::uint32_t> flux = cellsToFlux(written, kind.cellNs, shape);
      Cells read;
      fluxToCells(flux.data(), flux.size(), kind.cellNs, read);
      // Cell for cell from the first transition to the last.
      std::size_t first = 0;
      while (written[first] == 0) ++first;
      std::size_t last = written.size() - 1;
      while (written[last] == 0) --last;
      ASSERT_EQ(read.size(), last + 1) << name;
      EXPECT_TRUE(std::equal(written.begin() + static_cast<std::ptrdiff_t>(first),
                             written.begin() + static_cast<std::ptrdiff_t>(last),
                             read.begin() + static_cast<std::ptrdiff_t>(first)))
          << name;
      d88test::expectSameRecords(toRecords(decodeTrack(read)), kind.records, name);
    }
}

TEST(FluxTrack, FindsEachTracksBitRateAndEncoding) {
  for (const TrackKind& kind : trackKinds()) {
    const std::vector<std::vector<std::uint32_t>> revolutions = {
        trackFlux(kind.records, kind.cells, kind.cellNs, {1.04, 0.1, 7}),
        trackFlux(kind.records, kind.cells, kind.cellNs, {0.97, 0.1, 8})};
    const FluxTrack track = decodeFluxTrack(revolutions);
    EXPECT_DOUBLE_EQ(track.cellNs, kind.cellNs) << kind.name;
    ASSERT_EQ(track.revolutions.size(), 2u) << kind.name;
    for (const std::vector<DecodedSector>& revolution : track.revolutions)
      d88test::expectSameRecords(toRecords(revolution), kind.records, kind.name);
  }
  // Flux of no track at any rate: nothing found, and every revolution kept.
  const std::vector<std::vector<std::uint32_t>> noise = {std::vector<std::uint32_t>(30000, 2900),
                                                         {}};
  const FluxTrack track = decodeFluxTrack(noise);
  ASSERT_EQ(track.revolutions.size(), 2u);
  EXPECT_TRUE(track.revolutions[0].empty() && track.revolutions[1].empty());
}

}  // namespace
