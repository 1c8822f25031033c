#include "formats/flux/pll.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The width stays this close to the nominal one, so that a stretch of noise
// cannot pull the clock to a rate the track was never written at.
constexpr double WIDTH_RANGE = 0.15;
// An interval longer than this many cells is no data: the clock does not
// learn from it and starts afresh after it.
constexpr std::int64_t LONGEST_RUN = 16;
// Past this many cells an interval adds no more of them: a track's marks and
// fields are all shorter, and a stretch without flux of any length then costs
// no more than a short one.
constexpr std::int64_t LONGEST_KEPT_RUN = 64;
constexpr std::size_t TYPICAL_CELLS_PER_INTERVAL = 4;

// The fixed-point units of the loop: a cell of time, a cell per nanosecond
// of rate, a gain of 1. Right shifts of negative values round down, as they
// do on every compiler the tools are built with.
constexpr int TIME_SHIFT = 24;
constexpr int RATE_SHIFT = 40;
constexpr int RATE_TO_TIME_SHIFT = RATE_SHIFT - TIME_SHIFT;
constexpr int GAIN_SHIFT = 12;
constexpr std::int64_t TIME_ONE = std::int64_t{1} << TIME_SHIFT;
constexpr double RATE_ONE = static_cast<double>(std::int64_t{1} << RATE_SHIFT);

// How much of a transition's phase error the clock keeps for the next one
// (9/16: it takes up 7/16 at once), and how much of the error per cell it
// takes into its rate (164/4096, 0.04): a loop that settles within a few
// bytes of a gap, follows a disk 15 % off its speed and is not thrown by
// transitions a quarter of a cell off their place.
constexpr std::int64_t PHASE_KEPT = 9;
constexpr int PHASE_SHIFT = 4;
constexpr std::int64_t FREQUENCY_GAIN = 164;

// The frequency gain shared out over the cells of a run, by its length.
constexpr std::array<std::int64_t, LONGEST_RUN + 1> frequencySteps() {
  std::array<std::int64_t, LONGEST_RUN + 1> steps{};
  for (std::int64_t run = 1; run <= LONGEST_RUN; ++run)
    steps[static_cast<std::size_t>(run)] = (FREQUENCY_GAIN + run / 2) / run;
  return steps;
}
constexpr std::array<std::int64_t, LONGEST_RUN + 1> FREQUENCY_STEP = frequencySteps();

// The intervals the clock's starting width is measured on, and the rounds of
// the measure.
constexpr std::size_t MEASURED_INTERVALS = 2048;
constexpr int MEASURE_ROUNDS = 3;

// The cell width the first intervals show: each interval of 2 to 4 cells at
// the width so far, as MFM has them and FM at double rate, counted as that
// many cells, a few times over. The clock then starts near the disk's own
// speed instead of having to find it while the first bytes go by.
double measuredWidth(const std::uint32_t* intervalsNs, std::size_t count, double cellNs,
                     double narrowest, double widest) {
  count = std::min(count, MEASURED_INTERVALS);
  double width = cellNs;
  for (int round = 0; round < MEASURE_ROUNDS; ++round) {
    double time = 0;
    double cells = 0;
    const double perNs = 1.0 / width;
    for (std::size_t i = 0; i < count; ++i) {
      const double run = std::floor(intervalsNs[i] * perNs + 0.5);
      if (run < 2 || run > 4) continue;
      time += intervalsNs[i];
      cells += run;
    }
    if (cells == 0) break;
    width = std::clamp(time / cells, narrowest, widest);
  }
  return width;
}

}  // namespace

void fluxToCells(const std::uint32_t* intervalsNs, std::size_t count, double cellNs,
                 std::vector<std::uint8_t>& cells) {
  const double narrowest = cellNs * (1.0 - WIDTH_RANGE);
  const double widest = cellNs * (1.0 + WIDTH_RANGE);
  // MFM and FM intervals are 2 to 4 cells: room for all of them, made more of
  // when longer ones need it.
  cells.assign(TYPICAL_CELLS_PER_INTERVAL * count + static_cast<std::size_t>(LONGEST_KEPT_RUN), 0);

  // In fixed point, as every transition costs a few steps only: times in
  // cells of 2^-24, the clock's rate in cells per nanosecond of 2^-40. A
  // change of rate is taken up two transitions after the one that showed
  // it, which the loop does not feel and which lets the steps of one
  // transition overlap those of the next.
  const auto rateOf = [](double width) { return static_cast<std::int64_t>(RATE_ONE / width); };
  const std::int64_t fastest = rateOf(narrowest);
  const std::int64_t slowest = rateOf(widest);
  std::int64_t rate = rateOf(measuredWidth(intervalsNs, count, cellNs, narrowest, widest));
  std::int64_t rateInUse = rate;
  std::int64_t rateNext = rate;
  std::int64_t carried = 0;  // the last transition's time after the clock's cell edge
  std::size_t position = 0;
  std::uint8_t* cell = cells.data();
  std::size_t room = cells.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t time = (intervalsNs[i] * rateInUse >> RATE_TO_TIME_SHIFT) + carried;
    rateInUse = rateNext;
    rateNext = rate;
    // The cell the transition falls in; one that comes within half a cell of
    // the last still takes the next cell, and the clock learns from it as
    // it came.
    const std::int64_t nearest = (time + TIME_ONE / 2) >> TIME_SHIFT;
    const std::int64_t error = time - (nearest << TIME_SHIFT);
    const std::int64_t run = std::max<std::int64_t>(1, nearest);
    position += static_cast<std::size_t>(std::min(run, LONGEST_KEPT_RUN));
    if (position > room) {
      cells.resize(2 * position, 0);
      cell = cells.data();
      room = cells.size();
    }
    cell[position - 1] = 1;
    if (run > LONGEST_RUN) {
      carried = 0;
      continue;
    }
    carried = error * PHASE_KEPT >> PHASE_SHIFT;
    rate = std::clamp(rate - ((rateInUse >> RATE_TO_TIME_SHIFT) * error *
                                  FREQUENCY_STEP[static_cast<std::size_t>(run)] >>
                              (TIME_SHIFT + GAIN_SHIFT - RATE_TO_TIME_SHIFT)),
                      slowest, fastest);
  }
  cells.resize(position);
}
