// What becomes of a merged image, decided once for d88merge and the page:
// whether it may be written, and whether every record of it was settled.
#pragma once

#include <string>
#include <vector>

#include "catalog/language.h"
#include "merge/image_merge.h"

// Whether merged image `index` may be written. False, with the reason in
// `reason`, when a dump's image could not be read, a dump is of another
// disk (sectorsAgree), or the image would be too large for a D88 image.
[[nodiscard]] bool imageWritable(const ImageMerge& image, int index,
                                 const std::vector<std::string>& names, Language language,
                                 std::string& reason);

// Whether a record of the image is contested or unresolved.
bool unsettled(const ImageMerge& image);
