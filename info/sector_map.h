// A picture of an image's sectors, a row per cylinder, with the sectors
// that d88cut reads marked on it.
#pragma once

#include <string>
#include <vector>

#include "d88/d88_reader.h"
#include "extract/file_preview.h"
#include "extract/recognition.h"

// The map of the image that identifyImage selected, with `id` its
// identification and `files` its file preview (empty when not recognised):
// a heading, a row per cylinder from 0 to at least 39, and the key.
std::string drawSectorMap(D88Reader& reader, const Identification& id,
                          const std::vector<FilePreview>& files);
