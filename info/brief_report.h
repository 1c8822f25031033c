// d88info --brief: one line per image, for looking through a collection.
#pragma once

#include <string>

#include "d88/d88_reader.h"

// The line of image `index` without the path in front, such as
// "image 0: Disk A: 5 of 7 files complete, 1 damaged, 1 not cut\n" or
// "image 1: not recognised: identification byte 0xE5\n". Selects the image
// and reads its files as d88cut would.
std::string briefImage(D88Reader& reader, int index);
