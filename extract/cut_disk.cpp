/*
 * Turns a recognised disk's cut list into files: cutDisk walks the list, and cutFile reads each
 * run into the shared buffer, reports through `output` and writes from that same buffer before the
 * next read clears it.
 */
#include "extract/cut_disk.h"

#include <cstdio>
#include <string>

#include "extract/console_texts.h"
#include "extract/file_outcome.h"

namespace {

// A console text with the file's name and up to four more values filled in.
template <typename... Values>
std::string formatted(const char* format, Values... values) {
  char text[256];
  // snprintf cuts a longer text down to 255 bytes and a closing zero.
  const int length = std::snprintf(text, sizeof text, format, values...);
  return length < 0 ? std::string() : std::string(text);
}

}  // namespace

bool cutFile(D88Reader& reader, const NamedCut& cut, CutOutput& output, unsigned char* buffer) {
  const char* name = cut.name;
  const FileOutcome file = readOutcome(reader, cut, buffer);
  if (file.state == FileState::NotCut) {
    output.err(formatted(NOT_CUT_TEXT, name));
    return false;
  }

  output.out(formatted(CUTTING_TEXT, name));
  if (file.state == FileState::Damaged)
    output.err(formatted(DAMAGED_CUT_TEXT, name, file.readable, cut.entry.length));
  if (file.readErrors > 0)
    output.err(formatted(READ_ERRORS_TEXT, name, readErrorWords(file, Language::English).c_str()));
  std::string reason;
  const bool written = output.writeFile(name, buffer + CUT_OFFSET,
                                        static_cast<std::size_t>(cut.entry.length), reason);
  if (!written) output.err(formatted(WRITE_FAILED_TEXT, name, reason.c_str()));
  // A damaged file, or one with read errors, is written all the same but still counts as a
  // failure.
  return written && file.whole();
}

bool cutDisk(D88Reader& reader, DiskKind kind, CutOutput& output, unsigned char* buffer) {
  bool whole = true;
  // cutFile stands left of && so that it runs for the later files even after one has failed.
  for (const NamedCut& cut : cutList(kind)) whole = cutFile(reader, cut, output, buffer) && whole;
  return whole;
}
