/*
 * Reads each file that cutList names for a disk kind and turns the outcome into text. previewFiles
 * keeps the byte count, the verdict and the sector flags together in one FilePreview per file.
 * previewLine later formats that record without going back to the reader.
 */
#include "info/file_preview.h"

#include <utility>

namespace {

std::string verdictText(const FilePreview& file) {
  switch (file.verdict) {
    case CutResult::Cut:
      return "complete";
    case CutResult::Damaged:
      return "damaged, " + std::to_string(file.got) + " of " +
             std::to_string(file.cut.entry.length) + " bytes readable";
    default:
      return "not cut, first sector missing";
  }
}

std::string readErrorText(const FilePreview& file) {
  const int errors = file.readErrors();
  if (errors == 0) return "";
  const std::size_t sectors = file.chunkFlags.size();
  // The two nouns follow different counts: one error among five sectors gives "read error in 1 of
  // 5 sectors".
  return std::string("; read ") + (errors == 1 ? "error" : "errors") + " in " +
         std::to_string(errors) + " of " + std::to_string(sectors) +
         (sectors == 1 ? " sector" : " sectors");
}

}  // namespace

int FilePreview::readErrors() const {
  int errors = 0;
  for (const SectorFlags& flags : chunkFlags) errors += flags.readError() ? 1 : 0;
  return errors;
}

std::vector<FilePreview> previewFiles(D88Reader& reader, DiskKind kind) {
  std::vector<FilePreview> files;
  for (const NamedCut& cut : cutList(kind)) {
    // Declared inside the loop so that each file starts with an empty list, which can then be
    // moved into its record.
    std::vector<SectorFlags> chunkFlags;
    const int got = readCut(reader, cut.entry, &chunkFlags);
    files.push_back({cut, got, judgeCut(cut.entry, got), std::move(chunkFlags)});
  }
  return files;
}

std::string previewLine(const FilePreview& file) {
  const CutEntry& entry = file.cut.entry;
  return std::string("  file ") + file.cut.name + ": track " + std::to_string(entry.track) + " R " +
         std::to_string(entry.sector) + ", " + std::to_string(entry.length) +
         " bytes: " + verdictText(file) + readErrorText(file) + "\n";
}
