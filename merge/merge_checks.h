// Whether a merged image may be written, decided once for d88merge and the
// page.
#pragma once

#include <string>
#include <vector>

#include "merge/image_merge.h"
#include "merge/merge_refusal.h"

// Whether merged image `index` may be written. False, with the refusal in
// `refusal`, when a dump's image could not be read (UnreadableImage), a dump
// is of another disk (sectorsAgree), or the image would be too large for a
// D88 image (TooLarge).
[[nodiscard]] bool imageWritable(const ImageMerge& image, int index,
                                 const std::vector<std::string>& names, MergeRefusal& refusal);
