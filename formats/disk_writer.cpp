/*
 * Picks an output format from a file name or a word and turns a D88 file into it. writeDisk passes
 * D88 through unread; for the rest it opens the bytes in a D88Reader, takes the one image out as a
 * SectorDisk and hands that to the format's writer, whose result and reason become its own.
 */
#include "formats/disk_writer.h"

#include <cctype>

#include "catalog/catalog.h"
#include "d88/d88_reader.h"
#include "formats/imd/imd_writer.h"
#include "formats/raw/raw_layout.h"
#include "formats/raw/raw_writer.h"
#include "formats/sector_disk.h"

namespace {

std::string lowerCase(std::string text) {
  // tolower is undefined for a negative char, so bytes above 0x7F must go in as unsigned.
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

bool endsWith(const std::string& text, const std::string& ending) {
  // The length is tested first, as the subtraction would wrap for a text shorter than the ending.
  return text.size() >= ending.size() &&
         text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

}  // namespace

OutFormat formatOfName(const std::string& name) {
  const std::string lower = lowerCase(name);
  if (endsWith(lower, ".hfe")) return OutFormat::Hfe;
  if (endsWith(lower, ".imd")) return OutFormat::Imd;
  if (endsWith(lower, ".2d") || endsWith(lower, ".2dd") || endsWith(lower, ".2hd"))
    return OutFormat::Raw;
  return OutFormat::D88;
}

// Matches the word exactly, so "HFE" is not found, and leaves `format` untouched when it fails.
bool formatOfWord(const std::string& word, OutFormat& format) {
  const struct {
    const char* word;
    OutFormat format;
  } WORDS[] = {{"d88", OutFormat::D88},
               {"hfe", OutFormat::Hfe},
               {"imd", OutFormat::Imd},
               {"raw", OutFormat::Raw}};
  for (const auto& entry : WORDS)
    if (word == entry.word) {
      format = entry.format;
      return true;
    }
  return false;
}

bool writeDisk(const std::vector<unsigned char>& d88, const WriteOptions& options,
               Language language, std::vector<unsigned char>& out, std::string& reason) {
  if (options.format == OutFormat::D88) {
    out = d88;
    return true;
  }
  D88Reader reader;
  reader.openMemory(d88.data(), d88.size());
  // No image at all is refused here too, so image 0 exists when it is selected below.
  if (reader.imageCount() != 1) {
    reason = fillIn(translate(language, "an HFE, IMD or raw file holds one disk, not {0} images"),
                    {std::to_string(reader.imageCount())});
    return false;
  }
  SectorDisk disk;
  // The image was made in memory and is selected whole.
  static_cast<void>(reader.selectImage(0));
  readSectorDisk(reader, disk);
  switch (options.format) {
    case OutFormat::Hfe:
      return writeHfe(disk, options.hfe, language, out, reason);
    case OutFormat::Imd:
      return writeImd(disk, options.comment, language, out, reason);
    // Only Raw comes here, as D88 has already returned above.
    default: {
      // The layout OUT's extension names, else the one of the disk's media.
      const RawLayout* layout = rawLayoutNamed(options.outName);
      if (layout == nullptr) return writeRaw(disk, language, out, reason);
      return writeRaw(disk, *layout, language, out, reason);
    }
  }
}
