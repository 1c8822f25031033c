#include "info/image_report.h"

#include "extract/recognition.h"
#include "info/file_preview.h"
#include "info/sector_map.h"

namespace {

// Room for 256 records, more than any real track holds.
constexpr int MAX_LISTED_SECTORS = 256;

std::string recognitionLine(const Identification& id) {
  if (id.kind != nullptr) return std::string("recognised as ") + id.kind->displayName;
  std::string line = "not recognised: " + unrecognisedReason(id);
  if (id.bytesRead == 0)
    line += " (track " + std::to_string(ID_TRACK) + ", C " + std::to_string(ID_C) + " H " +
            std::to_string(ID_H) + " R " + std::to_string(ID_R) + " N " + std::to_string(ID_N) +
            ")";
  return line;
}

std::string trackLine(D88Reader& reader, int track) {
  unsigned char ids[4 * MAX_LISTED_SECTORS];
  const int count = reader.listSectorIds(track, ids, sizeof ids) / 4;
  std::string line = "    track " + std::to_string(track) + " (C " + std::to_string(track / 2) +
                     " H " + std::to_string(track % 2) + "): " + std::to_string(count) +
                     (count == 1 ? " sector" : " sectors");
  for (int i = 0; i < count; ++i) {
    line += i == 0 ? ": " : " ";
    const unsigned char* id = ids + static_cast<std::size_t>(4) * i;
    line += std::to_string(id[0]) + "/" + std::to_string(id[1]) + "/" + std::to_string(id[2]) +
            "/" + std::to_string(id[3]);
  }
  return line + "\n";
}

}  // namespace

std::string hexByte(int value) {
  const char* digits = "0123456789ABCDEF";
  return {digits[(value >> 4) & 0x0F], digits[value & 0x0F]};
}

std::string unrecognisedReason(const Identification& id) {
  if (id.bytesRead == 0) return "no identification sector";
  return "identification byte 0x" + hexByte(id.byte);
}

std::string escapeName(const std::string& name) {
  std::string escaped;
  for (const char ch : name) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte == '"' || byte == '\\')
      escaped += {'\\', ch};
    else if (byte >= 0x20 && byte < 0x7F)
      escaped += ch;
    else
      escaped += "\\x" + hexByte(byte);
  }
  return escaped;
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
      return "unknown";
  }
}

std::string formatRanges(const std::vector<int>& numbers) {
  if (numbers.empty()) return "none";
  std::string text;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t last = i;
    while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) ++last;
    if (!text.empty()) text += ", ";
    text += std::to_string(numbers[i]);
    if (last > i) text += "-" + std::to_string(numbers[last]);
    i = last + 1;
  }
  return text;
}

std::string reportImage(D88Reader& reader, int index, const ReportOptions& options) {
  unsigned char idSector[ID_READ_LENGTH];
  const Identification id = identifyImage(reader, index, idSector);

  std::vector<int> present;
  for (int track = 0; track < MAX_TRACKS; ++track)
    if (reader.trackPresent(track)) present.push_back(track);

  std::string report = "image " + std::to_string(index) + ": offset " +
                       std::to_string(reader.imageOffset(index)) + ", disk size " +
                       std::to_string(reader.diskSize()) + ", media 0x" +
                       hexByte(reader.mediaType()) + " (" + mediaName(reader.mediaType()) +
                       "), name \"" + escapeName(reader.diskName()) + "\"\n";
  report += "  " + recognitionLine(id) + "\n";
  report +=
      "  tracks: " + std::to_string(present.size()) + " present, " + formatRanges(present) + "\n";
  std::vector<FilePreview> files;
  if (id.kind != nullptr) files = previewFiles(reader, id.kind->kind);
  for (const FilePreview& file : files) report += previewLine(file);
  if (options.listTracks)
    for (const int track : present) report += trackLine(reader, track);
  if (options.drawMap) report += drawSectorMap(reader, id, files);
  return report;
}
