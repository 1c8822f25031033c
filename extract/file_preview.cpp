#include "extract/file_preview.h"

#include <utility>

int FilePreview::readErrors() const {
  int errors = 0;
  for (const SectorFlags& flags : chunkFlags) errors += flags.readError() ? 1 : 0;
  return errors;
}

std::vector<FilePreview> previewFiles(D88Reader& reader, DiskKind kind) {
  std::vector<FilePreview> files;
  for (const NamedCut& cut : cutList(kind)) {
    std::vector<SectorFlags> chunkFlags;
    const int got = readCut(reader, cut.entry, &chunkFlags);
    files.push_back({cut, got, judgeCut(cut.entry, got), std::move(chunkFlags)});
  }
  return files;
}
