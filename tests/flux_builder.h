// Flux for the tests: the intervals a drive would give for a track's cells,
// spun off its nominal speed and with transitions that wander, and SCP files
// that hold them.
#pragma once

#include <cstdint>
#include <vector>

#include "d88/sector_record.h"
#include "formats/sector_disk.h"

// How a drive read the track: `timeScale` times the nominal time between
// transitions (1.05 is a disk spun 5 % slow), every transition moved up to
// `jitter` cells (a fraction of one) early or late at random, and the speed
// wandering `wobble` (a fraction) either way twice a revolution, from a
// phase the seed sets.
struct FluxShape {
  double timeScale = 1.0;
  double jitter = 0.0;
  std::uint32_t seed = 1;
  double wobble = 0.0;
};

// The intervals, in nanoseconds, of the transitions of `cells` (one element
// per cell, 1 a transition) written at `cellNs`; the first is the time from
// the cell before the first to the first transition.
std::vector<std::uint32_t> cellsToFlux(const std::vector<std::uint8_t>& cells, double cellNs,
                                       const FluxShape& shape);

// The flux of a track of `records` laid out over `cells` cells (as the
// codec's encoder lays out a track) written at `cellNs`.
std::vector<std::uint32_t> trackFlux(const std::vector<StoredSector>& records, int cells,
                                     double cellNs, const FluxShape& shape);

// Where the data field of the `nth` MFM data mark of `cells` starts: its
// first data byte's first cell.
std::size_t dataFieldAt(const std::vector<std::uint8_t>& cells, int nth);

// One track of an SCP file: its entry (cylinder * 2 + head) and the intervals
// of each revolution, in nanoseconds, stored as ticks of 25 ns * (resolution + 1).
struct ScpTrackFlux {
  int entry = 0;
  std::vector<std::vector<std::uint32_t>> revolutions;
};

// An SCP file of `tracks`, every one with the same number of revolutions.
std::vector<unsigned char> scpFile(const std::vector<ScpTrackFlux>& tracks, int resolution = 0,
                                   unsigned char flags = 0x01);

// An SCP file of every track of `disk` as a 2D drive reads it at 300 rpm
// (100,000 cells of 2 us, the tracks laid out as the codec's encoder lays
// them out), each of `revolutions` revolutions spun up to 1 % off and
// jittered 8 % of a cell in a way of its own. Empty when a track does not fit.
std::vector<unsigned char> scpOfDisk(const SectorDisk& disk, int revolutions);
