// Measures how far the flux loop holds: for each kind of track, the largest
// speed error (slow and fast), jitter and wander of speed within a
// revolution at which every sector of the track still reads with good CRCs,
// on ten flux dumps of it made as the tests make them. Prints a table.
#include <cstdio>
#include <functional>
#include <vector>

#include "d88_writer.h"
#include "flux_builder.h"
#include "formats/flux/flux_track.h"
#include "formats/sector_disk.h"

namespace {

std::vector<StoredSector> standardTrack(int count, int n, int density) {
  std::vector<StoredSector> records;
  for (int r = 1; r <= count; ++r)
    records.push_back(
        makeRecord(1, 0, r, n, count, {density, 0, 0}, d88test::sectorPattern(2, r, 3, 128 << n)));
  return records;
}

struct TrackKind {
  const char* name;
  std::vector<StoredSector> records;
  int cells;
  double cellNs;
};

bool readsWhole(const TrackKind& kind, FluxShape shape) {
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    shape.seed = seed;
    const FluxTrack track =
        decodeFluxTrack({trackFlux(kind.records, kind.cells, kind.cellNs, shape)});
    std::size_t good = 0;
    for (const DecodedSector& sector : track.revolutions.front())
      good += sector.idCrcGood && sector.hasData && sector.dataCrcGood ? 1 : 0;
    if (good != kind.records.size()) return false;
  }
  return true;
}

// The largest value up to `most`, in steps of `step`, at which the track
// still reads whole.
double limit(double step, double most, const std::function<bool(double)>& holds) {
  double held = 0;
  for (double value = step; value <= most + 1e-9; value += step) {
    if (!holds(value)) break;
    held = value;
  }
  return held;
}

}  // namespace

int main() {
  const TrackKind kinds[] = {
      {"2D MFM, 250 kbit/s", standardTrack(16, 1, 0x00), 100000, 2000.0},
      {"2D FM, 125 kbit/s", standardTrack(16, 0, 0x40), 100000, 2000.0},
      {"2D at 360 rpm, 300 kbit/s", standardTrack(16, 1, 0x00), 100000, 1e6 / 600},
      {"2HD MFM, 500 kbit/s", standardTrack(8, 3, 0x00), 166667, 1000.0},
  };
  std::printf("%-27s %8s %8s %8s %8s %10s\n", "track", "slow", "fast", "jitter", "jit@5%",
              "wander");
  for (const TrackKind& kind : kinds) {
    const double slow = limit(0.005, 0.3, [&](double v) {
      return readsWhole(kind, {1 + v, 0.12});
    });
    const double fast = limit(0.005, 0.3, [&](double v) {
      return readsWhole(kind, {1 - v, 0.12});
    });
    const double jitter = limit(0.01, 0.5, [&](double v) { return readsWhole(kind, {1.0, v}); });
    const double offSpeed = limit(0.01, 0.5, [&](double v) {
      return readsWhole(kind, {1.05, v}) && readsWhole(kind, {0.95, v});
    });
    const double wander = limit(0.005, 0.3, [&](double v) {
      return readsWhole(kind, {1.0, 0.12, 1, v});
    });
    std::printf("%-27s %7.1f%% %7.1f%% %7.0f%% %7.0f%% %9.1f%%\n", kind.name, 100 * slow,
                100 * fast, 100 * jitter, 100 * offSpeed, 100 * wander);
  }
  std::printf(
      "speeds and the wander with 12 %% jitter; jitter in cells, at the nominal speed and "
      "5 %% off it\n");
  return 0;
}
