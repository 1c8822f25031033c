// Building the report model from the reader's reads, as d88cut reads.
#pragma once

#include <vector>

#include "d88/d88_reader.h"
#include "formats/scp/scp_reader.h"
#include "report/report_model.h"

// Every image of the reader's open file, in file order.
FileReport reportFile(D88Reader& reader, const ReportScope& scope);

// Image `index`, selected and identified as d88cut does; false when it cannot
// be selected.
[[nodiscard]] bool reportImage(D88Reader& reader, int index, const ReportScope& scope,
                               ImageReport& image);

// Marks the records of the file's one image that a vote of a flux image's
// revolutions made good, as the reader of the flux image names them.
void markVotedRecords(FileReport& report, const std::vector<VotedRecord>& voted);
