#include "report/brief_text.h"

#include "d88/hex_text.h"

namespace {

// "K of M files complete[, E with read errors][, D damaged][, X not cut]".
std::string verdictCounts(const std::vector<FileOutcome>& files) {
  int complete = 0;
  int withReadErrors = 0;
  int damaged = 0;
  int notCut = 0;
  for (const FileOutcome& file : files) {
    if (file.whole())
      ++complete;
    else if (file.state == FileState::Complete)
      ++withReadErrors;
    else if (file.state == FileState::Damaged)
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

std::string briefVerdict(const ImageReport& image) {
  if (image.id.kind == nullptr) return "not recognised: " + unrecognisedReason(image.id);
  return std::string(image.id.kind->displayName) + ": " + verdictCounts(image.files);
}

std::string briefReport(const std::string& path, const FileReport& report) {
  const std::string prefix = path + ": ";
  if (report.images.empty() && report.unreadableImage < 0) return prefix + "no images\n";
  std::string lines;
  for (const ImageReport& image : report.images)
    lines += prefix + "image " + std::to_string(image.index) + ": " + briefVerdict(image) + "\n";
  return lines;
}
