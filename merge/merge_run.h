// Merging every image of paired dumps, as d88merge and the page both run it:
// each image checked, merged, reported and handed over in file order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalog/language.h"
#include "d88/d88_reader.h"

struct MergeRun {
  std::string report;   // the report of every image, in file order
  bool settled = true;  // no record contested or unresolved
  bool whole = true;    // every image of the four disks whole after the merge
  int status() const { return settled && whole ? 0 : 1; }
};

// Merges image i of every dump, named by `names`, for each i, into `run`;
// `write` gets the bytes of each merged image in turn. Nothing of an image
// is handed over before it has passed its checks, and the first that fails
// stops the run: false, with why in `reason`. The report and the reason are
// in `language`.
[[nodiscard]] bool mergeImages(std::vector<D88Reader>& dumps, const std::vector<std::string>& names,
                               Language language,
                               const std::function<void(const std::vector<unsigned char>&)>& write,
                               MergeRun& run, std::string& reason);
