/*
 * Turns what a merge recorded in its ImageMerge into two answers: whether the bytes may be handed
 * over, and whether a record was left in doubt.
 */
#include "merge/merge_checks.h"

#include "catalog/catalog.h"
#include "merge/same_disk.h"

bool imageWritable(const ImageMerge& image, int index, const std::vector<std::string>& names,
                   Language language, std::string& reason) {
  // Tested first because mergeImage returns early here: with nothing compared and tooLarge still
  // false, the checks below would let the empty image pass.
  if (image.unreadable >= 0) {
    reason = fillIn(translate(language, "cannot read image {0} of {1}"),
                    {std::to_string(index), names[static_cast<std::size_t>(image.unreadable)]});
    return false;
  }
  if (!sectorsAgree(image, index, names, language, reason)) return false;
  if (image.tooLarge) {
    reason = fillIn(translate(language, "image {0} would be too large for a D88 image"),
                    {std::to_string(index)});
    return false;
  }
  return true;
}

bool unsettled(const ImageMerge& image) {
  return image.counts[static_cast<std::size_t>(Settlement::Contested)] > 0 ||
         image.counts[static_cast<std::size_t>(Settlement::Unresolved)] > 0;
}
