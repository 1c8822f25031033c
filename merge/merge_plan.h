// What d88merge would do with a set of dumps, decided once for the page's
// merge groups: the disk each is a dump of, the dumps it would take together
// and in what order, and its first refusal of the others.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "d88/d88_reader.h"
#include "extract/disk_kinds.h"
#include "merge/dump_refusals.h"
#include "merge/merge_refusal.h"

// The dumps of one disk, as indexes into the dumps given.
struct DumpGroup {
  const DiskKindInfo* disk = nullptr;
  // The default order: the first is the base, the most complete dump of the
  // usual number of images; then each dump canMerge takes beside those
  // before it, the most complete first (ties in the order given); then the
  // others in the same order.
  std::vector<std::size_t> dumps;
  std::size_t picked = 0;  // the first `picked` of `dumps` merge together
  // canMerge's first refusal of all of `dumps` in that order, when it
  // refuses them.
  bool refused = false;
  MergeRefusal refusal;
};

struct MergePlan {
  // A group per disk of which two or more dumps are given, in the order its
  // first dump is given.
  std::vector<DumpGroup> groups;
  // The dumps of no one disk, in the order given: two images of different
  // disks, or none recognised and no group whose sectors agree with its.
  std::vector<std::size_t> other;
};

// The plan for the dumps named `names`, opened as `readers`; one that holds
// no images is in no group. A dump's disk is the rule of merge/same_disk:
// an image that is not recognised is passed over. A dump of which no image
// is recognised joins the first group whose base it agrees with image by
// image as d88merge tests it (sectorsAgree), with enough sectors compared
// to tell.
MergePlan planMerges(const std::vector<std::string>& names, std::vector<D88Reader>& readers,
                     SameFileTest sameFile);
