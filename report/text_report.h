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

// The report's parts, each without its indent and line feed, for the page,
// which lays them out otherwise.

// "image 0: offset 0, disk size 348848, media 0x00 (2D), name \"DISK A\"",
// with the write protection and how much of the image the file holds.
std::string headerText(const ImageReport& image, Language language);

// "recognised as Disk A", or "not recognised: " and why.
std::string recognitionText(const Identification& id, Language language);

// "tracks: 80 present, 0-79".
std::string tracksText(const ImageReport& image, Language language);

// What d88cut would make of the file: "complete", "damaged, 512 of 1280
// bytes readable", "not cut, first sector missing", with "; read errors in
// 2 of 2 sectors" when the dumping drive could not read some of them.
std::string fileStateWords(const FileOutcome& file, Language language);

// "trailing: N bytes after image K are not read"; empty when no byte
// follows the last image or the report stopped before it.
std::string trailingText(const FileReport& report, Language language);

// "cannot read image K of PATH" for a report that stopped at image K, whose
// header could not be read again; empty for a whole report.
std::string unreadableImageText(const std::string& path, const FileReport& report,
                                Language language);
