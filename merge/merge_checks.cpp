/*
 * Tests a merged image for what forbids writing it and stops at the first refusal, the unreadable
 * dump leading because mergeImage then returned before merging anything.
 */
#include "merge/merge_checks.h"

#include "merge/same_disk.h"

bool imageWritable(const ImageMerge& image, int index, const std::vector<std::string>& names,
                   MergeRefusal& refusal) {
  if (image.unreadable >= 0) {
    refusal = refusalOf(RefusalKind::UnreadableImage,
                        names[static_cast<std::size_t>(image.unreadable)], "", index);
    return false;
  }
  if (!sectorsAgree(image, index, names, refusal)) return false;
  if (image.tooLarge) {
    refusal = refusalOf(RefusalKind::TooLarge, "", "", index);
    return false;
  }
  return true;
}
