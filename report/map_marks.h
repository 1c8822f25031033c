// The marks of the sector map, as the text map draws them and JSON lists
// them.
#pragma once

#include <string>
#include <vector>

#include "catalog/language.h"
#include "report/report_model.h"

// The sector's own mark: '.', 's', 'x' or '-'.
char sectorMark(SectorState state);

// What the map shows in a cell: the mark of the file whose run read it
// (in capitals on a read error) or '!' where a run stops, whichever file
// came later in cut order; else '*' for the identification sector; else
// the sector's own mark.
char cellMark(const MapCell& cell);

struct KeyEntry {
  std::string mark;
  std::string meaning;
};

// The entries of the map's key, in the order the text prints them.
std::vector<KeyEntry> mapKey(const std::vector<FileOutcome>& files, Language language);
