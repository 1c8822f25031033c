// What d88info prints about one image, as ASCII text.
#pragma once

#include <string>
#include <vector>

#include "d88/d88_reader.h"
#include "extract/recognition.h"

struct ReportOptions {
  bool listTracks = false;  // a line per track with the C/H/R/N of its records
  bool drawMap = false;     // the sector map, last
};

// The report of image `index`: its header, whether d88cut recognises it and
// why not, its present tracks and, when recognised, what d88cut would do
// with each of its files; then what `options` asks for. Selects the image,
// as d88cut does.
std::string reportImage(D88Reader& reader, int index, const ReportOptions& options);

// A disk name with printable ASCII as it is, `"` and `\` escaped with a
// backslash and every other byte as \xNN.
std::string escapeName(const std::string& name);

// "2D", "2DD", "2HD", "1D", "1DD" or "unknown".
const char* mediaName(int mediaType);

// Ascending numbers as ranges: "0-3, 5, 8-79"; "none" when there are none.
std::string formatRanges(const std::vector<int>& numbers);
