#include "report/map_marks.h"

#include <cctype>

#include "catalog/catalog.h"

namespace {

constexpr const char* FILE_LETTERS = "abcdefghijklmnopqrstuvwxyz";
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

char cellMark(const MapCell& cell) {
  // Files past the letters have no mark of their own.
  const int file = cell.file < LETTERED_FILES ? cell.file : -1;
  const int stop = cell.stop < LETTERED_FILES ? cell.stop : -1;
  if (stop > file) return FILE_STOPS;
  if (file >= 0) {
    const char letter = FILE_LETTERS[file];
    return cell.state == SectorState::ReadError
               ? static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))
               : letter;
  }
  if (cell.idSector) return ID_SECTOR;
  return sectorMark(cell.state);
}

std::vector<KeyEntry> mapKey(const std::vector<FileOutcome>& files, Language language) {
  std::vector<KeyEntry> key = {
      {std::string(1, ID_SECTOR), translate(language, "identification sector")}};
  for (std::size_t k = 0; k < files.size() && k < LETTERED_FILES; ++k)
    key.push_back({std::string(1, FILE_LETTERS[k]), files[k].cut.name});
  if (!files.empty()) {
    key.push_back({translate(language, "capital letter"),
                   translate(language, "a file's sector with a read error")});
    key.push_back({std::string(1, FILE_STOPS), translate(language, "a file stops")});
  }
  key.push_back({std::string(1, sectorMark(SectorState::Sector)), translate(language, "sector")});
  key.push_back(
      {std::string(1, sectorMark(SectorState::Short)), translate(language, "short sector")});
  key.push_back({std::string(1, sectorMark(SectorState::ReadError)),
                 translate(language, "sector with a read error")});
  key.push_back({std::string(1, sectorMark(SectorState::None)), translate(language, "no sector")});
  return key;
}
