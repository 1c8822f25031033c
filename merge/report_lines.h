// How the text report joins the records that were not clean into lines.
#pragma once

#include <vector>

#include "merge/merge_model.h"

// A line for each run of records of one track, of one C, H, R and N in
// rank order, with the same outcome in every dump; and one for tracks in a
// row that hold the same earlier track's records.
std::vector<ReportLine> reportLines(const std::vector<ReportedRecord>& notClean);
