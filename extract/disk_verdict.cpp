/*
 * Words an image's state in one line without writing any file. diskVerdict identifies the image
 * first, which also selects it in the reader, and previewFiles then reads from that selection, so
 * the two calls must keep this order. The previews are tallied into counts that make up the text.
 */
#include "extract/disk_verdict.h"

#include <vector>

#include "d88/hex_text.h"
#include "extract/file_preview.h"

namespace {

// "K of M files complete[, E with read errors][, D damaged][, X not cut]".
std::string verdictCounts(const std::vector<FilePreview>& files) {
  int complete = 0;
  int withReadErrors = 0;
  int damaged = 0;
  int notCut = 0;
  for (const FilePreview& file : files) {
    // Each file lands in exactly one count, so the four add up to files.size(). Seven files with
    // one damaged and one with read errors give "5 of 7 files complete, 1 with read errors, 1
    // damaged".
    if (file.verdict == CutResult::Cut && file.readErrors() == 0)
      ++complete;
    else if (file.verdict == CutResult::Cut)
      ++withReadErrors;
    else if (file.verdict == CutResult::Damaged)
      ++damaged;
    else
      ++notCut;
  }
  std::string counts =
      std::to_string(complete) + " of " + std::to_string(files.size()) + " files complete";
  if (withReadErrors > 0) counts += ", " + std::to_string(withReadErrors) + " with read errors";
  if (damaged > 0) counts += ", " + std::to_string(damaged) + " damaged";
  if (notCut > 0) counts += ", " + std::to_string(notCut) + " not cut";
  return counts;
}

}  // namespace

std::string unrecognisedReason(const Identification& id) {
  if (id.bytesRead == 0) return "no identification sector";
  return "identification byte 0x" + hexByte(id.byte);
}

std::string diskVerdict(D88Reader& reader, int index) {
  unsigned char idSector[ID_READ_LENGTH];
  const Identification id = identifyImage(reader, index, idSector);
  if (id.kind == nullptr) return "not recognised: " + unrecognisedReason(id);
  return std::string(id.kind->displayName) + ": " +
         verdictCounts(previewFiles(reader, id.kind->kind));
}
