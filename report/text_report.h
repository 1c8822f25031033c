// d88info's report of a file, as ASCII text.
#pragma once

#include <string>

#include "report/report_model.h"

// The report of one image: its header line, whether d88cut recognises it and
// why not, its present tracks and, when recognised, what d88cut would do with
// each of its files; then the tracks' records and the map when `scope` asks.
std::string textImage(const ImageReport& image, const ReportScope& scope);

// Every image of a file, then the trailing line when bytes follow the last
// image; "no images" for a file without one.
std::string textReport(const FileReport& report, const ReportScope& scope);

// "cannot read image K of PATH" for a report that stopped at image K, whose
// header could not be read again; empty for a whole report.
std::string unreadableImageText(const std::string& path, const FileReport& report);
