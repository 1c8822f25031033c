/*
 * Reads each cut of a disk's list into one local buffer and keeps the byte count, verdict and
 * sector flags, while the next read reuses the buffer.
 */
#include "extract/file_preview.h"

#include <utility>

int FilePreview::readErrors() const { return readErrorCount(chunkFlags); }

std::vector<FilePreview> previewFiles(D88Reader& reader, DiskKind kind) {
  std::vector<FilePreview> files;
  unsigned char buffer[MAX_CUT_BYTES];
  for (const NamedCut& cut : cutList(kind)) {
    std::vector<SectorFlags> chunkFlags;
    const int got = readCut(reader, cut.entry, buffer, &chunkFlags);
    files.push_back({cut, got, judgeCut(cut.entry, got), std::move(chunkFlags)});
  }
  return files;
}
