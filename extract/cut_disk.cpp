#include "extract/cut_disk.h"

#include <cstdio>
#include <string>
#include <vector>

#include "extract/console_texts.h"

namespace {

// A console text with the file's name and up to four more values filled in.
template <typename... Values>
std::string formatted(const char* format, Values... values) {
  char text[256];
  const int length = std::snprintf(text, sizeof text, format, values...);
  return length < 0 ? std::string() : std::string(text);
}

std::string readErrorsWarning(const char* name, int errors, std::size_t sectors) {
  return formatted(READ_ERRORS_TEXT, name, readErrorWords(errors, sectors).c_str());
}

}  // namespace

bool cutFile(D88Reader& reader, const NamedCut& cut, CutOutput& output, unsigned char* buffer) {
  const char* name = cut.name;
  const int length = cut.entry.length;
  std::vector<SectorFlags> chunkFlags;
  const int got = readCut(reader, cut.entry, buffer, &chunkFlags);
  const CutResult result = judgeCut(cut.entry, got);
  if (result == CutResult::NothingRead) {
    output.err(formatted(NOT_CUT_TEXT, name));
    return false;
  }

  output.out(formatted(CUTTING_TEXT, name));
  bool whole = result == CutResult::Cut;
  if (!whole) output.err(formatted(DAMAGED_CUT_TEXT, name, got, length));
  const int errors = readErrorCount(chunkFlags);
  if (errors > 0) {
    output.err(readErrorsWarning(name, errors, chunkFlags.size()));
    whole = false;
  }
  std::string reason;
  if (!output.writeFile(name, buffer + CUT_OFFSET, static_cast<std::size_t>(length), reason)) {
    output.err(formatted(WRITE_FAILED_TEXT, name, reason.c_str()));
    whole = false;
  }
  return whole;
}

bool cutDisk(D88Reader& reader, DiskKind kind, CutOutput& output, unsigned char* buffer) {
  bool whole = true;
  for (const NamedCut& cut : cutList(kind)) whole = cutFile(reader, cut, output, buffer) && whole;
  return whole;
}
