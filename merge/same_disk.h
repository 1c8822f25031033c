// Whether the dumps of an image are dumps of one disk, decided here alone:
// by which of the four disks they are recognised as, before the image is
// merged, and by how many of their sectors agree once it is.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "d88/d88_reader.h"
#include "extract/disk_kinds.h"
#include "merge/image_merge.h"
#include "merge/merge_refusal.h"

// The disk that `kinds` (nullptr for an image that is none of the four) are
// dumps of, by the rule below: the first that is recognised, with an image
// that is not recognised passed over; nullptr when none is, and when two
// are different disks, with `conflict` (when given) pointing at the first
// that differs.
const DiskKindInfo* sharedDisk(const std::vector<const DiskKindInfo*>& kinds,
                               std::size_t* conflict = nullptr);

// The disk a dump is a dump of, the same rule taken over its images, as the
// page groups dumps: `kinds` the recognition of each of its images.
inline const DiskKindInfo* dumpDisk(const std::vector<const DiskKindInfo*>& kinds) {
  return sharedDisk(kinds);
}

// False, with OtherDisk in `refusal` ("image 0 of b.d88 is not a dump of the
// disk in a.d88: Disk B, not Disk A"), when image `index` of two dumps is
// recognised as two different disks of the four. Selects the image in each.
[[nodiscard]] bool sameKnownDisk(const std::vector<std::string>& names,
                                 std::vector<D88Reader>& readers, int index, MergeRefusal& refusal);

// Whether `agreement` compares enough sectors to tell two disks apart.
bool comparedEnough(const Agreement& agreement);

// False, with SectorsDisagree in `refusal` ("image 0 of b.d88 is not a dump
// of the disk in a.d88: 3 of 40 sectors agree"), when a dump's good copies
// of the merged image's records mostly differ from the first dump's.
[[nodiscard]] bool sectorsAgree(const ImageMerge& image, int index,
                                const std::vector<std::string>& names, MergeRefusal& refusal);
