/*
 * Helpers that turn names, paths, media types and track numbers into short text; each works on its
 * arguments alone.
 */
#include "report/text_words.h"

#include "catalog/catalog.h"
#include "d88/hex_text.h"

std::string escapeName(const std::string& name) {
  std::string escaped;
  for (const char ch : name) {
    const auto byte = static_cast<unsigned char>(ch);
    // Tested before the printable range, which also contains both characters. The unsigned byte
    // keeps values from 0x80 up from comparing as negative where char is signed.
    if (byte == '"' || byte == '\\')
      escaped += {'\\', ch};
    else if (byte >= 0x20 && byte < 0x7F)
      escaped += ch;
    else
      escaped += "\\x" + hexByte(byte);
  }
  return escaped;
}

std::string printablePath(const std::string& path) {
  std::string printable;
  printable.reserve(path.size());
  for (const char ch : path) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F)
      printable += "\\x" + hexByte(byte);
    else
      printable += ch;
  }
  return printable;
}

const char* mediaName(int mediaType) {
  switch (mediaType) {
    case 0x00:
      return "2D";
    case 0x10:
      return "2DD";
    case 0x20:
      return "2HD";
    case 0x30:
      return "1D";
    case 0x40:
      return "1DD";
    default:
      // Returned untranslated; headerText passes the result through translate.
      return catalogMessage("unknown");
  }
}

std::string formatRanges(const std::vector<int>& numbers, Language language) {
  if (numbers.empty()) return translate(language, "none");
  std::string text;
  for (std::size_t i = 0; i < numbers.size();) {
    // Finds the end of the run that starts at i. For 0, 1, 2, 3, 5 it stops at index 3 and writes
    // "0-3", then goes on at index 4 with "5". A repeated number ends a run, as it isn't one
    // higher.
    std::size_t last = i;
    while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) ++last;
    if (!text.empty()) text += ", ";
    text += std::to_string(numbers[i]);
    if (last > i) text += "-" + std::to_string(numbers[last]);
    i = last + 1;
  }
  return text;
}
