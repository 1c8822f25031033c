// Why a list of dumps cannot be merged at all, decided before any record is
// looked at, once for d88merge and the page: a dump given twice, or a copy
// of another, counts once and is no second witness; OUT must not be one of
// the dumps; and the dumps must pair image by image.
#pragma once

#include <string>
#include <vector>

#include "d88/d88_reader.h"
#include "merge/merge_refusal.h"

// How a front end tells that two names are one file: d88merge by sameFile
// (platform/same_file), the page by the name alone.
using SameFileTest = bool (*)(const std::string& one, const std::string& other);

// Whether the dumps named `names`, opened as `readers`, can be merged into
// OUT named `out` (nullptr for none). False with the first refusal in
// `refusal`, in this order: a dump that names the same file as an earlier
// one by `sameFile` (GivenTwice), then one that holds exactly an earlier
// one's bytes (SameBytes); `outRefusal`, why OUT cannot be written at all,
// found beforehand (nullptr when it can); OUT among the dumps by `sameFile`
// (OutIsADump); a first dump with no images (NoImages), then one that holds
// another number of images than the first (ImageCounts).
[[nodiscard]] bool canMerge(const std::vector<std::string>& names, std::vector<D88Reader>& readers,
                            SameFileTest sameFile, const std::string* out,
                            const MergeRefusal* outRefusal, MergeRefusal& refusal);
