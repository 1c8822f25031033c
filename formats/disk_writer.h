// Writing a D88 file's disk in a chosen format: D88 as it is, or its one
// image as HFE, IMD or a raw image.
#pragma once

#include <string>
#include <vector>

#include "catalog/language.h"
#include "formats/hfe/hfe_writer.h"

enum class OutFormat { D88, Hfe, Imd, Raw };

struct WriteOptions {
  OutFormat format = OutFormat::D88;
  HfeOptions hfe;
  std::string comment;  // an IMD file's comment
  // OUT's name: a raw image takes the layout its extension names (.2d,
  // .2dd, .2hd), and with none the layout of the disk's media type.
  std::string outName;
};

// The format a file's name asks for by its extension, whatever its case:
// .hfe, .imd, .2d, .2dd or .2hd; D88 for any other.
OutFormat formatOfName(const std::string& name);

// The format a word names: d88, hfe, imd or raw. False for any other word.
bool formatOfWord(const std::string& word, OutFormat& format);

// The D88 file `d88` (images back to back) in `out`, in options.format.
// Every format but D88 holds one disk: false, with why in `language` in
// `reason`, when the file holds more or none, or the disk does not fit the
// format; `out` is then of no use.
[[nodiscard]] bool writeDisk(const std::vector<unsigned char>& d88, const WriteOptions& options,
                             Language language, std::vector<unsigned char>& out,
                             std::string& reason);
