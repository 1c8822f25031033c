/*
 * Builds the text line for one file from a finished FilePreview: previewLine joins the file's
 * place and length with the texts of two helpers, without needing a reader.
 */
#include "info/file_line.h"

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
  // This counts the chunks whose flags were recorded, not the sectors the full length needs, so a
  // damaged file can show "2 of 2 sectors".
  const std::size_t sectors = file.chunkFlags.size();
  return std::string("; read ") + (errors == 1 ? "error" : "errors") + " in " +
         std::to_string(errors) + " of " + std::to_string(sectors) +
         (sectors == 1 ? " sector" : " sectors");
}

}  // namespace

std::string previewLine(const FilePreview& file) {
  const CutEntry& entry = file.cut.entry;
  return std::string("  file ") + file.cut.name + ": track " + std::to_string(entry.track) + " R " +
         std::to_string(entry.sector) + ", " + std::to_string(entry.length) +
         " bytes: " + verdictText(file) + readErrorText(file) + "\n";
}
