/*
 * Puts the outcome of an image into a few translated words. briefReport writes a line per image
 * around briefVerdict, which either names the disk and adds the counts from fileCountsText or
 * gives the cause from unrecognisedReason.
 */
#include "report/brief_text.h"

#include "catalog/catalog.h"
#include "d88/hex_text.h"

std::string fileCountsText(const std::vector<FileOutcome>& files, Language language) {
  int complete = 0;
  int withReadErrors = 0;
  int damaged = 0;
  int notCut = 0;
  for (const FileOutcome& file : files) {
    // The order of the tests matters: a file can be Complete in state and still not whole(), and
    // only then counts as one with read errors. Each file lands in exactly one count, so the four
    // add up to files.size().
    if (file.whole())
      ++complete;
    else if (file.state == FileState::Complete)
      ++withReadErrors;
    else if (file.state == FileState::Damaged)
      ++damaged;
    else
      ++notCut;
  }
  std::string counts = fillIn(translate(language, "{0} of {1} files complete"),
                              {std::to_string(complete), std::to_string(files.size())});
  if (withReadErrors > 0)
    counts +=
        fillIn(translate(language, ", {0} with read errors"), {std::to_string(withReadErrors)});
  if (damaged > 0)
    counts += fillIn(translate(language, ", {0} damaged"), {std::to_string(damaged)});
  if (notCut > 0) counts += fillIn(translate(language, ", {0} not cut"), {std::to_string(notCut)});
  return counts;
}

std::string unrecognisedReason(const Identification& id, Language language) {
  if (id.bytesRead == 0) return translate(language, "no identification sector");
  return fillIn(translate(language, "identification byte 0x{0}"), {hexByte(id.byte)});
}

std::string briefVerdict(const ImageReport& image, Language language) {
  if (image.id.kind == nullptr)
    return fillIn(translate(language, "not recognised: {0}"),
                  {unrecognisedReason(image.id, language)});
  return std::string(image.id.kind->displayName) + ": " + fileCountsText(image.files, language);
}

std::string briefReport(const std::string& path, const FileReport& report, Language language) {
  const std::string prefix = path + ": ";
  // A first image that could not be read also leaves `images` empty, but sets unreadableImage to 0
  // or more; the result is then an empty string, not "no images".
  if (report.images.empty() && report.unreadableImage < 0)
    return prefix + translate(language, "no images") + "\n";
  std::string lines;
  for (const ImageReport& image : report.images)
    lines += prefix +
             fillIn(translate(language, "image {0}: {1}"),
                    {std::to_string(image.index), briefVerdict(image, language)}) +
             "\n";
  return lines;
}
