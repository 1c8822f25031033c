/*
 * Holds the table of raw image layouts and looks one up by extension, file size or media type; a
 * lookup that finds nothing returns nullptr, and the pointers otherwise lead into the table
 * itself.
 */
#include "formats/raw/raw_layout.h"

#include <cctype>

#include "d88/d88_format.h"

// The three sizes differ, which lets a size alone name a layout.
const RawLayout RAW_LAYOUTS[3] = {
    {".2d", "2D", MEDIA_2D, 40, 16, 1},
    {".2dd", "2DD", MEDIA_2DD, 80, 16, 1},
    {".2hd", "2HD", MEDIA_2HD, 77, 8, 3},
};

// Only the last dot counts: "a.2HD" gives ".2hd", "a.2hd.bak" nothing.
const RawLayout* rawLayoutNamed(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos) return nullptr;
  std::string extension;
  for (std::size_t i = dot; i < path.size(); ++i)
    extension += static_cast<char>(std::tolower(static_cast<unsigned char>(path[i])));
  for (const RawLayout& layout : RAW_LAYOUTS)
    if (extension == layout.extension) return &layout;
  return nullptr;
}

const RawLayout* rawLayoutOfSize(std::size_t size) {
  for (const RawLayout& layout : RAW_LAYOUTS)
    if (size == layout.fileSize()) return &layout;
  return nullptr;
}

const RawLayout* rawLayoutOfMedia(int mediaType) {
  for (const RawLayout& layout : RAW_LAYOUTS)
    if (mediaType == layout.mediaType) return &layout;
  return nullptr;
}
