// Why a list of dumps cannot be merged at all, decided before any record is
// looked at, once for d88merge and the page: a dump given twice, or a copy
// of another, counts once and is no second witness; OUT must not be one of
// the dumps; and the dumps must pair image by image.
#pragma once

#include <string>
#include <vector>

#include "catalog/language.h"
#include "d88/d88_reader.h"

// How a front end tells that two names are one file: d88merge by sameFile
// (platform/same_file), the page by the name alone.
using SameFileTest = bool (*)(const std::string& one, const std::string& other);

// Whether the dumps named `names`, opened as `readers`, can be merged into
// OUT named `out` (nullptr for none). False with the first refusal in
// `reason`, in this order: a dump that names the same file as an earlier
// one by `sameFile` ("b.d88 is given twice"), then one that holds exactly
// an earlier one's bytes ("c.d88 holds the same bytes as b.d88");
// `outRefusal`, why OUT cannot be written at all, found beforehand (empty
// when it can); OUT among the dumps by `sameFile` ("OUT is one of the
// dumps"); a first dump with no images ("a.d88 holds no images"), then one
// that holds another number of images than the first ("b.d88 holds 2
// images, a.d88 holds 1 image"), in `language`.
[[nodiscard]] bool canMerge(const std::vector<std::string>& names, std::vector<D88Reader>& readers,
                            SameFileTest sameFile, const std::string* out,
                            const std::string& outRefusal, Language language, std::string& reason);
