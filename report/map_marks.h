// The marks of the sector map, as the text map draws them and JSON lists
// them.
#pragma once

#include <string>
#include <vector>

#include "catalog/language.h"
#include "report/report_model.h"

// The sector's own mark: '.', 's', 'x' or '-'.
char sectorMark(SectorState state);

// What the sector's mark stands for: "sector", "short sector", "sector with
// a read error" or "no sector".
const char* sectorMeaning(SectorState state, Language language);

// What the map shows in a cell: the file whose run read it or the stop of
// a run, whichever file came later in cut order, as long as the file has a
// letter; else the identification sector; else the sector itself.
enum class CellMeaning { File, FileStops, IdSector, Sector };
CellMeaning cellMeaning(const MapCell& cell);

// The cell's meaning as the map draws it: the file's letter (a capital on a
// read error), '!' where a run stops, '*' for the identification sector, or
// the sector's own mark.
char cellMark(const MapCell& cell);

struct KeyEntry {
  std::string mark;
  std::string meaning;
  MapCell sample;  // a cell the entry's mark stands for
};

// The entries of the map's key, in the order the text prints them.
std::vector<KeyEntry> mapKey(const std::vector<FileOutcome>& files, Language language);
