// d88merge --json: the merge's model as one JSON object, its words the same
// in every language.
#pragma once

#include <string>

#include "merge/merge_model.h"

// {"dumps":[...],"out":OUT or null,"images":[...],"settled":B,"whole":B,
// "wrote":B,"status":N} and a line feed; a refused merge is
// {"error":{"kind":K,...,"message":M}}.
std::string mergeJson(const MergeReport& report);
