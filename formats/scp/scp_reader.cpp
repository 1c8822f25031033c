/*
 * Turns an SCP flux file into a sector disk. Every present track has its revolutions decoded and
 * combined into one list of sectors, and the IDs found then show whether a 48-TPI disk was read
 * with 96-TPI steps. If so, the odd cylinders are dropped and the rest renumbered before the
 * records are built, because track numbers, the voted list and the media type all follow from the
 * final numbering.
 */
#include "formats/scp/scp_reader.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "catalog/catalog.h"
#include "formats/codec/track_decoder.h"
#include "formats/flux/flux_track.h"
#include "formats/flux/revolution_vote.h"
#include "formats/scp/scp_container.h"

namespace {

// The widest MFM cell of a double-density rate: narrower is high density.
constexpr double HIGH_DENSITY_CELL_NS = 1200.0;
// The most cylinders a 48-TPI disk has.
constexpr int NARROW_CYLINDERS = 42;

// The list keeps all 168 entries, empty where nothing was decoded, and the functions below index
// it by entry without a bounds check.
struct DecodedDisk {
  std::vector<std::vector<CombinedSector>> tracks;  // by entry
  bool highDensity = false;
};

DecodedDisk decodeTracks(const ScpContainer& scp) {
  DecodedDisk disk;
  disk.tracks.resize(SCP_TRACK_ENTRIES);
  // Reused from track to track: revolutionFlux replaces the contents of each element, so nothing
  // of the previous track remains.
  std::vector<std::vector<std::uint32_t>> revolutions(static_cast<std::size_t>(scp.revolutions));
  std::vector<unsigned char> words;
  bool rateKnown = false;
  for (int entry = 0; entry < SCP_TRACK_ENTRIES; ++entry) {
    if (scp.trackOffsets[entry] == 0) continue;
    for (int revolution = 0; revolution < scp.revolutions; ++revolution)
      revolutionFlux(scp, entry, revolution, revolutions[static_cast<std::size_t>(revolution)],
                     words);
    const FluxTrack track = decodeFluxTrack(revolutions);
    std::vector<CombinedSector> sectors = combineRevolutions(track.revolutions);
    // The first track that yields sectors settles the density for the whole disk; the cell width
    // of a track without sectors is not used. A cell of 1,000 ns makes it high density, one of
    // 2,000 ns does not.
    if (!rateKnown && !sectors.empty()) {
      disk.highDensity = track.cellNs < HIGH_DENSITY_CELL_NS;
      rateKnown = true;
    }
    disk.tracks[static_cast<std::size_t>(entry)] = std::move(sectors);
  }
  return disk;
}

bool namesCylinder(const std::vector<CombinedSector>& sectors, int cylinder) {
  return std::any_of(sectors.begin(), sectors.end(), [cylinder](const CombinedSector& sector) {
    return sector.sector.c == cylinder;
  });
}

// Whether the IDs show a 48-TPI disk stepped through at 96: from cylinder 2
// on, some even cylinder's sectors name half its number and no cylinder's
// name its own (the odd ones hold nothing, or what the head picked up of a
// neighbour).
bool doubleStepped(const DecodedDisk& disk) {
  bool half = false;
  // Cylinder 0 is half of itself and proves nothing. Cylinder 1 may pick up its neighbour, which
  // names 1, and would look like a true cylinder 1; from 2 on, a neighbour's number never equals
  // the cylinder's own.
  for (int entry = 2 * HEADS; entry < SCP_TRACK_ENTRIES; ++entry) {
    const std::vector<CombinedSector>& sectors = disk.tracks[static_cast<std::size_t>(entry)];
    const int cylinder = cylinderOf(entry);
    // One sector naming its own cylinder outweighs any number of halves, whichever comes first.
    // When cylinder 20 names C 10 and no cylinder from 2 on names itself, the answer is true.
    if (namesCylinder(sectors, cylinder)) return false;
    if (cylinder % 2 == 0 && namesCylinder(sectors, cylinder / 2)) half = true;
  }
  return half;
}

// Every other cylinder, from 0: the tracks of the disk a 96-TPI drive read.
void keepEvenCylinders(DecodedDisk& disk) {
  // A fresh list of the same length, so the entries past the halved cylinders are empty. Entry 81,
  // cylinder 40 head 1, becomes entry 41, cylinder 20 head 1.
  std::vector<std::vector<CombinedSector>> tracks(disk.tracks.size());
  for (int entry = 0; entry < SCP_TRACK_ENTRIES; ++entry)
    if (cylinderOf(entry) % 2 == 0)
      tracks[static_cast<std::size_t>(trackOf(cylinderOf(entry) / 2, headOf(entry)))] =
          std::move(disk.tracks[static_cast<std::size_t>(entry)]);
  disk.tracks = std::move(tracks);
}

bool toSectorDisk(const DecodedDisk& decoded, SectorDisk& disk, std::vector<VotedRecord>* voted,
                  std::string& reason) {
  disk = SectorDisk{};
  disk.tracks.resize(MAX_TRACKS);
  std::size_t used = 0;
  for (int entry = 0; entry < SCP_TRACK_ENTRIES; ++entry) {
    const std::vector<CombinedSector>& sectors = decoded.tracks[static_cast<std::size_t>(entry)];
    if (sectors.empty()) continue;
    // Only an entry with sectors is refused here; empty ones past the limit were skipped above.
    if (entry >= MAX_TRACKS) {
      reason = catalogMessage("the SCP file has sectors beyond the cylinders a D88 image holds");
      return false;
    }
    std::vector<DecodedSector> copies;
    for (std::size_t k = 0; k < sectors.size(); ++k) {
      copies.push_back(sectors[k].sector);
      // Noted by track and place within the track's list of sectors, both counted from 0.
      if (sectors[k].voted && voted != nullptr) voted->push_back({entry, static_cast<int>(k)});
    }
    disk.tracks[static_cast<std::size_t>(entry)] = toRecords(copies);
    // Ends up just past the last track with sectors, so the resize below cuts the empty tail but
    // keeps empty tracks in between.
    used = static_cast<std::size_t>(entry) + 1;
  }
  disk.tracks.resize(used);
  const int cylinders = disk.cylinders();
  // High density wins over the cylinder count; otherwise 42 cylinders still make a 2D disk and 43
  // a 2DD one.
  disk.setMediaType(decoded.highDensity            ? MEDIA_2HD
                    : cylinders > NARROW_CYLINDERS ? MEDIA_2DD
                                                   : MEDIA_2D);
  return true;
}

}  // namespace

bool readScp(const ScpSource& source, SectorDisk& disk, std::string& label, std::string& reason,
             std::vector<VotedRecord>* voted, int* revolutions) {
  ScpContainer scp;
  if (!openScp(source, scp, reason)) return false;
  DecodedDisk decoded = decodeTracks(scp);
  if (doubleStepped(decoded)) keepEvenCylinders(decoded);
  // Cleared because toSectorDisk only appends. If that fails, the list may hold the entries of the
  // tracks already done.
  if (voted != nullptr) voted->clear();
  if (!toSectorDisk(decoded, disk, voted, reason)) return false;
  label = "SCP, " + std::to_string(scp.revolutions) +
          (scp.revolutions == 1 ? " revolution" : " revolutions");
  // Set on success alone, like `label`.
  if (revolutions != nullptr) *revolutions = scp.revolutions;
  return true;
}

bool readScp(const unsigned char* data, std::size_t size, SectorDisk& disk, std::string& label,
             std::string& reason, std::vector<VotedRecord>* voted, int* revolutions) {
  // The container lives only within the call, so `data` need not outlast it.
  return readScp(memorySource(data, size), disk, label, reason, voted, revolutions);
}
