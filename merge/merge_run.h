// Merging every image of paired dumps, as d88merge and the page both run it:
// each image checked, merged, told in the model and handed over in file
// order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "d88/d88_reader.h"
#include "merge/merge_model.h"

// Merges image i of every dump, for each i, into `report`, whose `dumps`
// name them; `write` gets the bytes of each merged image in turn. Nothing of
// an image is handed over before it has passed its checks, and the first
// that fails stops the run: false, with the refusal in `report`.
[[nodiscard]] bool mergeImages(std::vector<D88Reader>& dumps,
                               const std::function<void(const std::vector<unsigned char>&)>& write,
                               MergeReport& report);
