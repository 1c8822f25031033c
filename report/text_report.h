// d88info's report of a file, as text in the reader's language: ASCII in
// English, UTF-8 in Japanese.
#pragma once

#include <string>

#include "catalog/language.h"
#include "report/report_model.h"

// The report of one image: its header line, whether d88cut recognises it and
// why not, its present tracks and, when recognised, what d88cut would do with
// each of its files; then the tracks' records and the map when `scope` asks.
std::string textImage(const ImageReport& image, const ReportScope& scope, Language language);

// Every image of a file, then the trailing line when bytes follow the last
// image; "no images" for a file without one.
std::string textReport(const FileReport& report, const ReportScope& scope, Language language);

// "cannot read image K of PATH" for a report that stopped at image K, whose
// header could not be read again; empty for a whole report.
std::string unreadableImageText(const std::string& path, const FileReport& report,
                                Language language);
