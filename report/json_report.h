// d88info --json: one line of JSON per file (JSON Lines).
#pragma once

#include <string>

#include "report/json_writer.h"
#include "report/report_model.h"

// {"path":P,"images":[...],"trailing_bytes":N} and a line feed, with `path`
// as given and, for a file of another format than D88, "format":F after it; the images carry
// "tracks" and "map" when `scope` asks. A report that stopped at an image it could not read ends in
// "error":MESSAGE after the images read, in place of "trailing_bytes".
std::string jsonReport(const std::string& path, const FileReport& report, const ReportScope& scope);

// {"path":P,"error":MESSAGE} and a line feed, for a file that cannot be read.
std::string jsonError(const std::string& path, const std::string& message);

// One image of the "images" array, as jsonReport writes it.
void writeImageJson(JsonWriter& json, const ImageReport& image, const ReportScope& scope);
