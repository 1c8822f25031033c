/*
 * Draws an image as text, one character per sector, in layers. readGrid asks the reader for each
 * sector on the map, and cellFor turns the answer into a character. drawSectorMap then lays the
 * identification mark and the files' letters over that grid and prints tracks 2c and 2c + 1 side
 * by side as cylinder c. The image must be selected beforehand, because nothing here selects one.
 */
#include "info/sector_map.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int MAP_SECTORS = LAST_SECTOR - FIRST_SECTOR + 1;
constexpr int MIN_CYLINDERS = 40;
constexpr const char* FILE_LETTERS = "abcdefghijklmnopqrstuvwxyz";

constexpr char SECTOR = '.';
constexpr char SHORT_SECTOR = 's';
constexpr char READ_ERROR = 'x';
constexpr char NO_SECTOR = '-';
constexpr char ID_SECTOR = '*';
constexpr char FILE_STOPS = '!';

// One string of MAP_SECTORS cells per track, for tracks 0 to size() - 1.
using Grid = std::vector<std::string>;

char cellFor(D88Reader& reader, int track, int r) {
  unsigned char data[CUT_CHUNK];
  SectorFlags flags;
  const int got =
      reader.readSector(track, track / 2, track % 2, r, CUT_SIZE_CODE, data, CUT_CHUNK, &flags);
  // The order decides which sign wins: a sector that came back short and with a read error shows
  // as x, not s.
  if (got == 0) return NO_SECTOR;
  if (flags.readError()) return READ_ERROR;
  return got == CUT_CHUNK ? SECTOR : SHORT_SECTOR;
}

Grid readGrid(D88Reader& reader) {
  int lastTrack = 0;
  for (int track = 0; track < MAX_TRACKS; ++track)
    if (reader.trackPresent(track)) lastTrack = track;
  // A last track of 82 gives 82 / 2 + 1 = 42 cylinders, while an image without tracks still gets
  // 40. Two strings per cylinder keep the grid even, as the printing in pairs needs.
  const int cylinders = std::max(MIN_CYLINDERS, lastTrack / 2 + 1);
  Grid grid(static_cast<std::size_t>(cylinders) * 2, std::string(MAP_SECTORS, NO_SECTOR));
  for (int track = 0; track < static_cast<int>(grid.size()); ++track)
    for (int r = FIRST_SECTOR; r <= LAST_SECTOR; ++r)
      grid[static_cast<std::size_t>(track)][static_cast<std::size_t>(r - FIRST_SECTOR)] =
          cellFor(reader, track, r);
  return grid;
}

// Marks outside the map's rows and sector numbers are dropped.
void mark(Grid& grid, const SectorAddress& at, char cell) {
  // The indexing below is unchecked, and a negative track or sector would become a huge index when
  // cast to std::size_t.
  if (at.track < 0 || at.track >= static_cast<int>(grid.size()) || at.r < FIRST_SECTOR ||
      at.r > LAST_SECTOR)
    return;
  grid[static_cast<std::size_t>(at.track)][static_cast<std::size_t>(at.r - FIRST_SECTOR)] = cell;
}

// Each sector whose chunk the run read in full gets the file's letter, in
// upper case when its record carries a read error, and the sector whose
// chunk came back short, where the run stopped, gets `!`.
void markFile(const D88Reader& reader, Grid& grid, const FilePreview& file, char letter) {
  const CutEntry& entry = file.cut.entry;
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  SectorAddress at{entry.track, entry.track / 2, entry.track % 2, entry.sector};
  for (const SectorFlags& flags : file.chunkFlags) {
    mark(grid, at, flags.readError() ? upper : letter);
    at = reader.nextInRun(at);
  }
  // `at` has moved on once per recorded chunk, so it now stands just past the last of them; with
  // no chunks it is still the file's first sector.
  if (file.verdict != CutResult::Cut) mark(grid, at, FILE_STOPS);
}

std::string keyLine(const std::vector<FilePreview>& files) {
  std::string key = std::string("  key: ") + ID_SECTOR + " identification sector";
  // FILE_LETTERS[26] is the terminating zero, so files after the 26th get no entry. drawSectorMap
  // uses the same test, which keeps key and marks in step.
  for (std::size_t k = 0; k < files.size() && FILE_LETTERS[k] != '\0'; ++k)
    key += std::string(", ") + FILE_LETTERS[k] + " " + files[k].cut.name;
  if (!files.empty())
    key += std::string(", capital letter a file's sector with a read error, ") + FILE_STOPS +
           " a file stops";
  key += std::string(", ") + SECTOR + " sector, " + SHORT_SECTOR + " short sector, " + READ_ERROR +
         " sector with a read error, " + NO_SECTOR + " no sector\n";
  return key;
}

}  // namespace

std::string drawSectorMap(D88Reader& reader, const Identification& id,
                          const std::vector<FilePreview>& files) {
  Grid grid = readGrid(reader);
  // Later marks replace earlier ones: a file that covers the identification sector hides the star,
  // and where two files share a sector the later one shows.
  if (id.bytesRead > 0) mark(grid, {ID_TRACK, ID_C, ID_H, ID_R}, ID_SECTOR);
  for (std::size_t k = 0; k < files.size() && FILE_LETTERS[k] != '\0'; ++k)
    markFile(reader, grid, files[k], FILE_LETTERS[k]);

  std::string map = "  map of R " + std::to_string(FIRST_SECTOR) + "-" +
                    std::to_string(LAST_SECTOR) + ", N " + std::to_string(CUT_SIZE_CODE) +
                    ", a row per cylinder: head 0, head 1\n";
  for (std::size_t cylinder = 0; cylinder < grid.size() / 2; ++cylinder) {
    const std::string number = std::to_string(cylinder);
    map += "    C " + std::string(number.size() < 2 ? 1 : 0, ' ') + number + "  " +
           grid[2 * cylinder] + "  " + grid[2 * cylinder + 1] + "\n";
  }
  return map + keyLine(files);
}
