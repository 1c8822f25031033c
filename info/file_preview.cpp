#include "info/file_preview.h"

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

}  // namespace

std::vector<FilePreview> previewFiles(D88Reader& reader, DiskKind kind) {
  std::vector<FilePreview> files;
  for (const NamedCut& cut : cutList(kind)) {
    const int got = readCut(reader, cut.entry);
    files.push_back({cut, got, judgeCut(cut.entry, got)});
  }
  return files;
}

std::string previewLine(const FilePreview& file) {
  const CutEntry& entry = file.cut.entry;
  return std::string("  file ") + file.cut.name + ": track " + std::to_string(entry.track) + " R " +
         std::to_string(entry.sector) + ", " + std::to_string(entry.length) +
         " bytes: " + verdictText(file) + "\n";
}
