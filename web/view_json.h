// The page's view of a report as the JSON object its script reads.
#pragma once

#include <string>

#include "web/report_view.h"

// {summary, tone, nothing_to_cut, trailing, merge_disk, images: [{index, header,
// recognition, verdict, counts, whole_files, tracks, disk, tone, files:
// [{name, track, r, length, state, tone}], map: {rows: [{c, heads: [[cell x
// 16], [cell x 16]]}], lines, key: [{words, cell}]}}]}, with a line feed
// after it. nothing_to_cut, trailing, merge_disk and disk are null where the
// view has none; map is null for an image without one. A cell is {mark, sector,
// file, read_error, stop, ident, details}, without details in the key: its
// details are the places of its lines in the map's lines, each line there
// once. sector is "sector", "short", "error" or "none", and a tone "good",
// "warning", "bad" or "neutral".
std::string viewJson(const ReportView& view);
