// In a few words, what d88cut makes of an image: which disk it is and how
// many of its files it would cut whole, or why it is none of the four.
#pragma once

#include <string>

#include "d88/d88_reader.h"
#include "extract/recognition.h"

// "Disk A: 5 of 7 files complete, 1 with read errors, 1 damaged" or
// "not recognised: identification byte 0xE5". Selects image `index` and
// reads its files as d88cut would.
std::string diskVerdict(D88Reader& reader, int index);

// Why an image that is none of the four disks is not recognised:
// "no identification sector" or "identification byte 0xE5".
std::string unrecognisedReason(const Identification& id);
