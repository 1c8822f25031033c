// Recognising a disk-image file's format and opening it for a D88Reader, so
// that every tool reads HFE, IMD, raw and SCP files as it reads D88.
//
// A file in which the D88 reader finds an image is D88, whatever its first
// bytes. Any other is recognised by its signature (HFE, SCP, IMD) or, for a
// raw image, by its name's extension and its exact size, and read into a D88
// image in memory that the reader then reads as it reads a file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/scp/scp_reader.h"

class D88Reader;

struct DiskFile {
  std::string format;  // "" for D88 (and a file of no format), else "hfe", "imd", "raw", "scp"
  std::string label;   // what was read: "HFE v1", "SCP, 3 revolutions", "IMD 1.17", "raw 2D"
  // Why a file of that format could not be read, in the catalog's English;
  // the reader then holds the file as it is, with no image.
  std::string failure;
  // An SCP file's records that no revolution read whole and the vote made
  // good.
  std::vector<VotedRecord> voted;
  // An SCP file's revolutions of each track, which a report words in its
  // language; 0 for any other format.
  int revolutions = 0;
  // The D88 image the reader reads for a file of another format; the reader
  // must not read it after this is gone.
  std::vector<unsigned char> image;

  bool converted() const { return !format.empty() && failure.empty(); }
};

// Opens `path` into `reader`. False only when the file cannot be opened,
// and reader.openReason() says why.
bool openDiskFile(const char* path, D88Reader& reader, DiskFile& file);

// Opens `size` bytes at `data`, named `name` (for a raw image's extension),
// into `reader`; they must outlive the reader's use of them.
void openDiskBytes(const unsigned char* data, std::size_t size, const std::string& name,
                   D88Reader& reader, DiskFile& file);
