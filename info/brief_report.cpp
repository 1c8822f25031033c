#include "info/brief_report.h"

#include "extract/recognition.h"
#include "info/file_preview.h"
#include "info/image_report.h"

namespace {

std::string verdictCounts(const std::vector<FilePreview>& files) {
  int complete = 0;
  int withReadErrors = 0;
  int damaged = 0;
  int notCut = 0;
  for (const FilePreview& file : files) {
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

std::string briefImage(D88Reader& reader, int index) {
  unsigned char idSector[ID_READ_LENGTH];
  const Identification id = identifyImage(reader, index, idSector);
  std::string line = "image " + std::to_string(index) + ": ";
  if (id.kind != nullptr)
    line += std::string(id.kind->displayName) + ": " +
            verdictCounts(previewFiles(reader, id.kind->kind));
  else
    line += "not recognised: " + unrecognisedReason(id);
  return line + "\n";
}
