#include "merge/merge_checks.h"

#include "merge/same_disk.h"

bool imageWritable(const ImageMerge& image, int index, const std::vector<std::string>& names,
                   std::string& reason) {
  if (image.unreadable >= 0) {
    reason = "cannot read image " + std::to_string(index) + " of " +
             names[static_cast<std::size_t>(image.unreadable)];
    return false;
  }
  if (!sectorsAgree(image, index, names, reason)) return false;
  if (image.tooLarge) {
    reason = "image " + std::to_string(index) + " would be too large for a D88 image";
    return false;
  }
  return true;
}

bool unsettled(const ImageMerge& image) {
  return image.counts[static_cast<std::size_t>(Settlement::Contested)] > 0 ||
         image.counts[static_cast<std::size_t>(Settlement::Unresolved)] > 0;
}
