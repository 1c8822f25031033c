// The plain sector images: every sector of every track back to back, R 1
// up, cylinder by cylinder, head 0 first, all MFM, with nothing else. Each
// is known by its extension and its exact size.
#pragma once

#include <cstddef>
#include <string>

struct RawLayout {
  const char* extension;  // with its dot, lower case
  const char* name;       // "2D", as a label shows it
  int mediaType;
  int cylinders;
  int sectors;  // per track, R 1 to `sectors`
  int sizeCode;

  int sectorSize() const { return 128 << sizeCode; }
  std::size_t fileSize() const {
    return static_cast<std::size_t>(cylinders) * 2 * static_cast<std::size_t>(sectors) *
           static_cast<std::size_t>(sectorSize());
  }
};

// .2d 327,680 bytes, .2dd 655,360, .2hd 1,261,568.
extern const RawLayout RAW_LAYOUTS[3];

// The layout of a file name's extension (any case), or nullptr.
const RawLayout* rawLayoutNamed(const std::string& path);
// The layout of a file of `size` bytes, or nullptr.
const RawLayout* rawLayoutOfSize(std::size_t size);
// The layout of a disk of media type `mediaType` (2D, 2DD or 2HD), or nullptr.
const RawLayout* rawLayoutOfMedia(int mediaType);
