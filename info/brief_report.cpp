/*
 * Puts the image number before the verdict that diskVerdict returns.
 */
#include "info/brief_report.h"

#include "extract/disk_verdict.h"

std::string briefImage(D88Reader& reader, int index) {
  return "image " + std::to_string(index) + ": " + diskVerdict(reader, index) + "\n";
}
