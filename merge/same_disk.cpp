/*
 * Refuses to merge dumps that come from different disks, with two tests made at different times.
 * Before the merge, sameKnownDisk compares what each dump is recognised as; after it, sectorsAgree
 * judges the tallies that mergeImage kept, which also covers disks that are not recognised. Both
 * stop at the first dump that does not fit and word the refusal through notADumpOf.
 */
#include "merge/same_disk.h"

#include "catalog/catalog.h"
#include "extract/recognition.h"

namespace {

// At least this many sectors compared, and fewer than half agreeing, make
// two dumps dumps of different disks.
constexpr int MIN_COMPARED = 16;

std::string notADumpOf(int index, const std::string& dump, const std::string& first,
                       const std::string& why, Language language) {
  return fillIn(translate(language, "image {0} of {1} is not a dump of the disk in {2}: {3}"),
                {std::to_string(index), dump, first, why});
}

}  // namespace

bool sameKnownDisk(const std::vector<std::string>& names, std::vector<D88Reader>& readers,
                   int index, Language language, std::string& reason) {
  const DiskKindInfo* first = nullptr;
  std::size_t firstDump = 0;
  unsigned char idSector[ID_READ_LENGTH];
  for (std::size_t k = 0; k < readers.size(); ++k) {
    const DiskKindInfo* kind = identifyImage(readers[k], index, idSector).kind;
    // An unrecognised dump neither fails nor becomes the reference, so the reference may be a
    // later dump than the first.
    if (kind == nullptr) continue;
    if (first == nullptr) {
      first = kind;
      firstDump = k;
    } else if (kind != first) {
      reason = notADumpOf(
          index, names[k], names[firstDump],
          fillIn(translate(language, "{0}, not {1}"), {kind->displayName, first->displayName}),
          language);
      return false;
    }
  }
  return true;
}

bool sectorsAgree(const ImageMerge& image, int index, const std::vector<std::string>& names,
                  Language language, std::string& reason) {
  // Starts at 1, as entry 0 belongs to the first dump, which the others are measured against.
  for (std::size_t k = 1; k < image.agreement.size(); ++k) {
    const Agreement& agreement = image.agreement[k];
    // Doubling avoids the rounding of a halved count: 8 of 17 is refused, as 16 < 17, while 20 of
    // 40 passes. With 15 compared, even no agreement passes.
    if (agreement.compared >= MIN_COMPARED && agreement.agree * 2 < agreement.compared) {
      reason =
          notADumpOf(index, names[k], names[0],
                     fillIn(translate(language, "{0} of {1} sectors agree"),
                            {std::to_string(agreement.agree), std::to_string(agreement.compared)}),
                     language);
      return false;
    }
  }
  return true;
}
