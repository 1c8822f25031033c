// What stops a merge, decided once for d88merge and the page: dumps that
// cannot be paired image by image, and a merged image that must not be used.
#pragma once

#include <string>
#include <vector>

#include "d88/d88_reader.h"
#include "merge/image_merge.h"

// Why the dumps, named by `names`, cannot be merged image by image, or
// empty when they can.
std::string pairingError(const std::vector<D88Reader>& dumps,
                         const std::vector<std::string>& names);

// Why merged image `index` cannot be written (a dump's image that cannot be
// read, a dump of another disk, or too large for a D88 image), or empty when
// it can.
std::string imageError(const ImageMerge& image, int index, const std::vector<std::string>& names);

// Whether a record of the image is contested or unresolved.
bool unsettled(const ImageMerge& image);
