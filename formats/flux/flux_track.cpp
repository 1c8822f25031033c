/*
 * Decodes a track's flux at several cell widths and keeps one result. candidatesInOrder ranks the
 * widths by a quick look at the interval lengths; decodeFluxTrack then runs the full decode,
 * fluxToCells and decodeTrack, at each in turn until tally finds a good sector. The ranking
 * therefore decides the result as well as the work, since the first success ends the search.
 */
#include "formats/flux/flux_track.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "formats/flux/pll.h"

namespace {

constexpr std::size_t CANDIDATES = std::size(CANDIDATE_CELL_NS);
// The intervals a candidate is scored on.
constexpr std::size_t SCORED_INTERVALS = 1024;

// How many of the first intervals lie near 2, 3 or 4 cells of `cellNs`, the
// intervals of MFM and of FM at double rate.
std::size_t fit(const std::vector<std::uint32_t>& intervals, double cellNs) {
  const std::size_t count = std::min(intervals.size(), SCORED_INTERVALS);
  const double perNs = 1.0 / cellNs;
  std::size_t near = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Intervals of 4000, 6000 and 8000 ns are 2, 3 and 4 cells at 2000 ns and all count; at 1000
    // ns they are 4, 6 and 8 and one counts; at 1667 ns they are 2.4, 3.6 and 4.8 and none does.
    const double cells = intervals[i] * perNs;
    const double whole = std::floor(cells + 0.5);
    if (whole >= 2 && whole <= 4 && std::fabs(cells - whole) < 0.35) ++near;
  }
  return near;
}

std::array<double, CANDIDATES> candidatesInOrder(
    const std::vector<std::vector<std::uint32_t>>& revolutions) {
  std::array<double, CANDIDATES> order;
  std::array<std::size_t, CANDIDATES> score{};
  for (std::size_t k = 0; k < CANDIDATES; ++k) {
    order[k] = CANDIDATE_CELL_NS[k];
    if (!revolutions.empty()) score[k] = fit(revolutions.front(), order[k]);
  }
  std::array<std::size_t, CANDIDATES> index{};
  for (std::size_t k = 0; k < CANDIDATES; ++k) index[k] = k;
  // Equal scores keep the table's order, and so does a track without revolutions, where every
  // score is 0.
  std::stable_sort(index.begin(), index.end(),
                   [&score](std::size_t a, std::size_t b) { return score[a] > score[b]; });
  for (std::size_t k = 0; k < CANDIDATES; ++k) order[k] = CANDIDATE_CELL_NS[index[k]];
  return order;
}

struct Tally {
  std::size_t goodSectors = 0;
  std::size_t goodIds = 0;
};

Tally tally(const FluxTrack& track) {
  Tally counts;
  for (const std::vector<DecodedSector>& revolution : track.revolutions)
    for (const DecodedSector& sector : revolution) {
      if (!sector.idCrcGood) continue;
      ++counts.goodIds;
      if (sector.hasData && sector.dataCrcGood) ++counts.goodSectors;
    }
  return counts;
}

}  // namespace

FluxTrack decodeFluxTrack(const std::vector<std::vector<std::uint32_t>>& revolutions) {
  FluxTrack best;
  Tally bestTally;
  Cells cells;
  for (double cellNs : candidatesInOrder(revolutions)) {
    FluxTrack track;
    track.cellNs = cellNs;
    for (const std::vector<std::uint32_t>& flux : revolutions) {
      fluxToCells(flux.data(), flux.size(), cellNs, cells);
      track.revolutions.push_back(decodeTrack(cells));
    }
    const Tally counts = tally(track);
    if (counts.goodSectors > 0) return track;
    // The first candidate is kept even without a good ID; a later one must find more, so a tie
    // stays with the better fit.
    if (best.revolutions.empty() || counts.goodIds > bestTally.goodIds) {
      best = std::move(track);
      bestTally = counts;
    }
  }
  return best;
}
