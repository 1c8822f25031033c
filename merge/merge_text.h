// d88merge's report as text in the reader's language: one rendering of the
// merge's model.
#pragma once

#include <string>
#include <vector>

#include "catalog/language.h"
#include "merge/merge_model.h"

// "image 0: 1280 sectors: 1275 clean, 2 recovered, 1 voted, 1 contested, 1 unresolved\n"
std::string summaryLine(const MergedImage& image, Language language);

// How a record was settled, as its report line ends: "recovered from b.d88
// (a.d88: missing)"; `names` are the dumps as shown.
std::string settlementText(const MergedRecord& record, const std::vector<std::string>& names,
                           Language language);

// The line of `line`: "  track 41: C 20 H 1 R 5 N 1: recovered from b.d88
// (a.d88: missing)\n", with "#2-#9" after the N for a run of ranks, or
// "  tracks 1-163: the records of track 0\n"; `names` are the dumps as
// shown.
std::string reportLineText(const MergedImage& image, const ReportLine& line,
                           const std::vector<std::string>& names, Language language);

// "  track 5: 44 records past the 256 a track holds are not kept\n".
std::string notKeptLine(const RecordsNotKept& notKept, Language language);

// The report of a merged image: its summary line, its report lines, and the
// brief verdict of what d88cut would cut from it, indented:
// "  Disk B: 12 of 12 files complete\n".
std::string imageText(const MergedImage& image, const std::vector<std::string>& names,
                      Language language);

// What d88merge prints on standard output for `report`: every image's text,
// then "wrote OUT\n" once OUT is written. The paths as `shown` gives them.
std::string mergeText(const MergeReport& report, Language language,
                      std::string (*shown)(const std::string& path));

// What d88merge prints on standard error when it stops: "d88merge: MESSAGE\n".
std::string errorLine(const std::string& message);
