/*
 * Turns a map cell into the one character that stands for it, and lists the key that explains
 * those characters. cellMeaning alone decides which of a cell's facts wins; cellMark draws that
 * decision and falls back to sectorMark for a cell with no other mark to show. mapKey builds its
 * entries from the same constants and the same sectorMark, so the key and the drawn rows stay in
 * step.
 */
#include "report/map_marks.h"

#include <cctype>

#include "catalog/catalog.h"

namespace {

constexpr const char* FILE_LETTERS = "abcdefghijklmnopqrstuvwxyz";
// Must not exceed the length of FILE_LETTERS: cellMark indexes the letters with no check of its
// own.
constexpr int LETTERED_FILES = 26;
constexpr char ID_SECTOR = '*';
constexpr char FILE_STOPS = '!';

}  // namespace

char sectorMark(SectorState state) {
  switch (state) {
    case SectorState::Sector:
      return '.';
    case SectorState::Short:
      return 's';
    case SectorState::ReadError:
      return 'x';
    default:
      return '-';
  }
}

const char* sectorMeaning(SectorState state, Language language) {
  switch (state) {
    case SectorState::Sector:
      return translate(language, "sector");
    case SectorState::Short:
      return translate(language, "short sector");
    case SectorState::ReadError:
      return translate(language, "sector with a read error");
    default:
      return translate(language, "no sector");
  }
}

CellMeaning cellMeaning(const MapCell& cell) {
  // Files past the letters have no mark of their own.
  const int file = cell.file < LETTERED_FILES ? cell.file : -1;
  const int stop = cell.stop < LETTERED_FILES ? cell.stop : -1;
  // The later file wins: file 2 with stop 5 shows the stop, file 5 with stop 2 the letter f. Two
  // -1s are equal and fall through.
  if (stop > file) return CellMeaning::FileStops;
  if (file >= 0) return CellMeaning::File;
  if (cell.idSector) return CellMeaning::IdSector;
  return CellMeaning::Sector;
}

char cellMark(const MapCell& cell) {
  switch (cellMeaning(cell)) {
    case CellMeaning::FileStops:
      return FILE_STOPS;
    case CellMeaning::File: {
      // In range, since cellMeaning answers File only for 0 to 25.
      const char letter = FILE_LETTERS[cell.file];
      return cell.state == SectorState::ReadError
                 ? static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))
                 : letter;
    }
    case CellMeaning::IdSector:
      return ID_SECTOR;
    default:
      return sectorMark(cell.state);
  }
}

// Each sample has to be a cell for which cellMark gives the entry's mark; for the capitals it is
// file 0 with a read error, drawn as A.
std::vector<KeyEntry> mapKey(const std::vector<FileOutcome>& files, Language language) {
  std::vector<KeyEntry> key = {{std::string(1, ID_SECTOR),
                                translate(language, "identification sector"),
                                MapCell{SectorState::Sector, -1, -1, true, {}}}};
  for (std::size_t k = 0; k < files.size() && k < LETTERED_FILES; ++k)
    key.push_back({std::string(1, FILE_LETTERS[k]), files[k].cut.name,
                   MapCell{SectorState::Sector, static_cast<int>(k), -1, false, {}}});
  // Without files no cell can show a capital or a stop, so the key leaves both out.
  if (!files.empty()) {
    key.push_back({translate(language, "capital letter"),
                   translate(language, "a file's sector with a read error"),
                   MapCell{SectorState::ReadError, 0, -1, false, {}}});
    key.push_back({std::string(1, FILE_STOPS), translate(language, "a file stops"),
                   MapCell{SectorState::Short, -1, 0, false, {}}});
  }
  for (const SectorState state :
       {SectorState::Sector, SectorState::Short, SectorState::ReadError, SectorState::None})
    key.push_back({std::string(1, sectorMark(state)), sectorMeaning(state, language),
                   MapCell{state, -1, -1, false, {}}});
  return key;
}
