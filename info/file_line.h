// d88info's line for one file of a recognised disk.
#pragma once

#include <string>

#include "extract/file_preview.h"

// "  file MUS206: track 41 R 4, 1280 bytes: damaged, 512 of 1280 bytes readable\n",
// with "; read errors in 2 of 2 sectors" before the line feed when the
// dumping drive could not read some of them.
std::string previewLine(const FilePreview& file);
