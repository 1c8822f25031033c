#include "report/map_cells.h"

#include <algorithm>

namespace {

constexpr int MIN_CYLINDERS = 40;

SectorState stateOf(const D88Reader::SectorRead& read) {
  if (read.got == 0) return SectorState::None;
  if (read.flags.readError()) return SectorState::ReadError;
  return read.got == CUT_CHUNK ? SectorState::Sector : SectorState::Short;
}

// Addresses outside the map's rows and sector numbers have no cell.
MapCell* cellAt(SectorMap& map, const SectorAddress& at) {
  if (at.track < 0 || at.track >= static_cast<int>(map.size()) || at.r < FIRST_SECTOR ||
      at.r > LAST_SECTOR)
    return nullptr;
  return &map[static_cast<std::size_t>(at.track)][static_cast<std::size_t>(at.r - FIRST_SECTOR)];
}

// Each sector whose chunk the run read in full is the file's; the sector
// whose chunk came back short, where the run stopped, is its stop.
void markFile(const D88Reader& reader, SectorMap& map, const FileOutcome& file, int number) {
  const CutEntry& entry = file.cut.entry;
  SectorAddress at{entry.track, cylinderOf(entry.track), headOf(entry.track), entry.sector};
  for (int k = 0; k < file.sectors; ++k) {
    if (MapCell* cell = cellAt(map, at)) cell->file = number;
    at = reader.nextInRun(at);
  }
  if (file.state != FileState::Complete)
    if (MapCell* cell = cellAt(map, at)) cell->stop = number;
}

}  // namespace

SectorMap readMapCells(D88Reader& reader, const Identification& id,
                       const std::vector<FileOutcome>& files) {
  int lastTrack = 0;
  for (int track = 0; track < MAX_TRACKS; ++track)
    if (reader.trackPresent(track)) lastTrack = track;
  const int cylinders = std::max(MIN_CYLINDERS, cylinderOf(lastTrack) + 1);
  SectorMap map(static_cast<std::size_t>(cylinders * HEADS));
  // Each track's sectors come from one walk of its records.
  std::vector<D88Reader::SectorRead> reads;
  for (std::size_t track = 0; track < map.size(); ++track) {
    const int t = static_cast<int>(track);
    reader.readTrackSectors(t, cylinderOf(t), headOf(t), FIRST_SECTOR, LAST_SECTOR, CUT_SIZE_CODE,
                            CUT_CHUNK, reads);
    for (std::size_t k = 0; k < reads.size(); ++k) {
      MapCell& cell = map[track][k];
      cell.state = stateOf(reads[k]);
      cell.record = {reads[k].found, reads[k].dataSize, reads[k].flags};
    }
  }
  if (id.bytesRead > 0)
    if (MapCell* cell = cellAt(map, {ID_TRACK, ID_C, ID_H, ID_R})) cell->idSector = true;
  for (std::size_t k = 0; k < files.size(); ++k)
    markFile(reader, map, files[k], static_cast<int>(k));
  return map;
}
