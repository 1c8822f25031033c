// d88merge's report of one image, as text in the reader's language.
#pragma once

#include <string>
#include <vector>

#include "catalog/language.h"
#include "merge/image_merge.h"
#include "report/report_model.h"

// "image 0: 1280 sectors: 1275 clean, 2 recovered, 1 voted, 1 contested, 1 unresolved\n"
std::string summaryLine(int index, const ImageMerge& image, Language language);

// "  track 41: C 20 H 1 R 5 N 1: recovered from b.d88 (a.d88: missing)\n",
// with `names` the dumps' paths as given; "#2-#9" after the N for the same
// outcome of the records of ranks up to `lastRank`.
std::string recordLine(const ReportedRecord& reported, const std::vector<std::string>& names,
                       Language language, int lastRank = -1);

// The report of merged image `index`: its summary line, a line per record
// that was not clean (one for a run of records of one C, H, R and N with
// the same outcome, one for tracks in a row that hold an earlier track's
// records), and the brief verdict of `cuts`, the report of what d88cut would
// cut from it, indented: "  Disk B: 12 of 12 files complete\n".
std::string imageText(int index, const ImageMerge& image, const std::vector<std::string>& names,
                      const ImageReport& cuts, Language language);

// The report's last line once OUT is written: "wrote OUT\n".
std::string wroteLine(const std::string& out, Language language);

// What d88merge prints on standard error when it stops: "d88merge: MESSAGE\n".
std::string errorLine(const std::string& message);
