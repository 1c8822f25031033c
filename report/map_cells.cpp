#include "report/map_cells.h"

#include <algorithm>

namespace {

constexpr int MIN_CYLINDERS = 40;

SectorState stateAt(D88Reader& reader, int track, int r) {
  unsigned char data[CUT_CHUNK];
  SectorFlags flags;
  const int got = reader.readSector(track, cylinderOf(track), headOf(track), r, CUT_SIZE_CODE, data,
                                    CUT_CHUNK, &flags);
  if (got == 0) return SectorState::None;
  if (flags.readError()) return SectorState::ReadError;
  return got == CUT_CHUNK ? SectorState::Sector : SectorState::Short;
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
  for (std::size_t track = 0; track < map.size(); ++track)
    for (int r = FIRST_SECTOR; r <= LAST_SECTOR; ++r)
      map[track][static_cast<std::size_t>(r - FIRST_SECTOR)].state =
          stateAt(reader, static_cast<int>(track), r);
  if (id.bytesRead > 0)
    if (MapCell* cell = cellAt(map, {ID_TRACK, ID_C, ID_H, ID_R})) cell->idSector = true;
  for (std::size_t k = 0; k < files.size(); ++k)
    markFile(reader, map, files[k], static_cast<int>(k));
  return map;
}
