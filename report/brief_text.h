// In a few words, what d88cut makes of an image: which disk it is and how
// many of its files it would cut whole, or why it is none of the four.
#pragma once

#include <string>

#include "catalog/language.h"
#include "extract/recognition.h"
#include "report/report_model.h"

// "Disk A: 5 of 7 files complete, 1 with read errors, 1 damaged" or
// "not recognised: identification byte 0xE5".
std::string briefVerdict(const ImageReport& image, Language language);

// "K of M files complete[, E with read errors][, D damaged][, X not cut]".
std::string fileCountsText(const std::vector<FileOutcome>& files, Language language);

// d88info --brief: "PATH: image N: VERDICT" a line per image, or
// "PATH: no images".
std::string briefReport(const std::string& path, const FileReport& report, Language language);

// Why an image that is none of the four disks is not recognised:
// "no identification sector" or "identification byte 0xE5".
std::string unrecognisedReason(const Identification& id, Language language);
