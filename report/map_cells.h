// The sector map of an image: what a read finds at every C, H, R 1 ... 16,
// N 1, and which file's run read each sector.
#pragma once

#include <vector>

#include "d88/d88_reader.h"
#include "extract/file_outcome.h"
#include "extract/recognition.h"
#include "report/report_model.h"

// The map of the image that identifyImage selected, with `id` its
// identification and `files` its files' outcomes (none when not recognised).
SectorMap readMapCells(D88Reader& reader, const Identification& id,
                       const std::vector<FileOutcome>& files);
