/*
 * Makes flux test data from sector records. The codec's encoder lays a track out as cells,
 * cellsToFlux turns these into intervals bent by a FluxShape, and scpFile packs the intervals of
 * several tracks into an SCP file; scpOfDisk runs the whole path for a disk. dataFieldAt works on
 * the cells, before they become flux.
 */
#include "flux_builder.h"

#include <cmath>
#include <random>
#include <string>

#include "formats/codec/cells.h"
#include "formats/codec/track_encoder.h"

std::vector<std::uint32_t> cellsToFlux(const std::vector<std::uint8_t>& cells, double cellNs,
                                       const FluxShape& shape) {
  // The engine's output is the same with every standard library; the
  // distributions' are not.
  std::mt19937 random(shape.seed);
  std::vector<std::uint32_t> intervals;
  const double cell = cellNs * shape.timeScale;
  // Two full sine periods per revolution: with 100,000 cells, one every 50,000.
  const double turn = 2 * 3.14159265358979 * 2 / static_cast<double>(cells.size());
  double previous = 0;
  double edge = 0;  // the end of cell i
  for (std::size_t i = 0; i < cells.size(); ++i) {
    edge += cell * (1.0 + shape.wobble * std::sin(turn * static_cast<double>(i) + shape.seed));
    if (cells[i] == 0) continue;
    const double wander = shape.jitter * ((random() & 1) != 0 ? 1.0 : -1.0) *
                          static_cast<double>(random() % 1001) / 1000.0;
    // Jitter moves this transition only and never enters `edge`, so it doesn't add up along the
    // track. At 0.08 and 2000 ns cells it is at most 160 ns.
    const double time = edge + wander * cell;
    // The result is unsigned, so a shape must leave each transition later than the one before.
    intervals.push_back(static_cast<std::uint32_t>(std::lround(time - previous)));
    previous = time;
  }
  return intervals;
}

std::vector<std::uint32_t> trackFlux(const std::vector<StoredSector>& records, int cells,
                                     double cellNs, const FluxShape& shape) {
  Cells track;
  std::string reason;
  if (!encodeTrack(records, TrackGeometry{cells}, track, reason)) return {};
  return cellsToFlux(track, cellNs, shape);
}

std::size_t dataFieldAt(const std::vector<std::uint8_t>& cells, int nth) {
  std::uint64_t recent = 0;
  const std::uint64_t sync = 0x448944894489;
  for (std::size_t i = 0; i + 1 + MFM_BYTE_CELLS <= cells.size(); ++i) {
    // Keeps the last 48 cells, enough for three 0x4489 sync words in a row.
    recent = (recent << 1 | cells[i]) & 0xFFFFFFFFFFFF;
    if (recent != sync) continue;
    const unsigned char mark = mfmByteAt(cells, i + 1);
    // Only data marks, normal or deleted, count down `nth`, which starts at 0; ID marks leave it
    // alone. With too few marks the result is cells.size().
    if ((mark == 0xFB || mark == 0xF8) && nth-- == 0) return i + 1 + MFM_BYTE_CELLS;
  }
  return cells.size();
}

namespace {

void putLe32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = (value >> (8 * i)) & 0xFF;
}

void appendLe32(std::vector<unsigned char>& out, std::uint32_t value) {
  out.resize(out.size() + 4);
  putLe32(out, out.size() - 4, value);
}

}  // namespace

std::vector<unsigned char> scpFile(const std::vector<ScpTrackFlux>& tracks, int resolution,
                                   unsigned char flags) {
  const std::size_t revolutions = tracks.empty() ? 0 : tracks.front().revolutions.size();
  std::vector<unsigned char> out(0x2B0, 0);
  out[0] = 'S';
  out[1] = 'C';
  out[2] = 'P';
  out[3] = 0x19;
  out[4] = 0x80;
  out[5] = static_cast<unsigned char>(revolutions);
  // First and last entry come from the ends of the list, so tracks must be in ascending order.
  out[6] = tracks.empty() ? 0 : static_cast<unsigned char>(tracks.front().entry);
  out[7] = tracks.empty() ? 0 : static_cast<unsigned char>(tracks.back().entry);
  out[8] = flags;
  out[0x0B] = static_cast<unsigned char>(resolution);
  const double tickNs = 25.0 * (resolution + 1);
  for (const ScpTrackFlux& track : tracks) {
    const std::size_t start = out.size();
    putLe32(out, 0x10 + 4 * static_cast<std::size_t>(track.entry),
            static_cast<std::uint32_t>(start));
    out.insert(out.end(), {'T', 'R', 'K', static_cast<unsigned char>(track.entry)});
    // Held back because all the 12-byte revolution entries must precede the flux data; their
    // offsets are filled in afterwards, counted from the track's start.
    std::vector<std::vector<unsigned char>> words;
    for (const std::vector<std::uint32_t>& revolution : track.revolutions) {
      std::vector<unsigned char> flux;
      double ticks = 0;
      for (std::uint32_t ns : revolution) {
        std::uint32_t count = static_cast<std::uint32_t>(std::lround(ns / tickNs));
        ticks += count;
        // A zero word adds 65,536 ticks to the next: 70,000 is stored as 0, then 4464.
        for (; count >= 0x10000; count -= 0x10000) flux.insert(flux.end(), {0, 0});
        // Flux words are high byte first, unlike the header fields.
        flux.push_back(static_cast<unsigned char>(count >> 8));
        flux.push_back(static_cast<unsigned char>(count & 0xFF));
      }
      words.push_back(flux);
      // The duration is in units of 25 ns whatever the resolution, and sums the rounded ticks
      // actually stored.
      appendLe32(out, static_cast<std::uint32_t>(ticks * tickNs / 25.0));
      appendLe32(out, static_cast<std::uint32_t>(flux.size() / 2));
      appendLe32(out, 0);  // the offset, below
    }
    for (std::size_t k = 0; k < words.size(); ++k) {
      putLe32(out, start + 4 + 12 * k + 8, static_cast<std::uint32_t>(out.size() - start));
      out.insert(out.end(), words[k].begin(), words[k].end());
    }
  }
  return out;
}

std::vector<unsigned char> scpOfDisk(const SectorDisk& disk, int revolutions) {
  std::vector<ScpTrackFlux> tracks;
  for (std::size_t track = 0; track < disk.tracks.size(); ++track) {
    if (disk.tracks[track].empty()) continue;
    Cells cells;
    std::string reason;
    if (!encodeTrack(disk.tracks[track], TrackGeometry{}, cells, reason)) return {};
    ScpTrackFlux flux{static_cast<int>(track), {}};
    // Speeds repeat as 0.99, 1.00 and 1.01. Seeds differ across tracks up to 7 revolutions; with
    // an eighth, track 0 would share seed 8 with track 1.
    for (int k = 0; k < revolutions; ++k)
      flux.revolutions.push_back(cellsToFlux(
          cells, 2000.0,
          {1.0 + 0.01 * (k % 3 - 1), 0.08, static_cast<std::uint32_t>(track * 7 + k + 1)}));
    tracks.push_back(flux);
  }
  return scpFile(tracks);
}
