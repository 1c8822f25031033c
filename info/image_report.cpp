/*
 * Writes the full text report of one image, from general to detailed. reportImage identifies the
 * image, collects its present tracks, and then appends the header, the recognition line, the track
 * ranges and the file lines, followed by the optional track list and map. The list of present
 * tracks serves both the ranges and the track list, and the file previews serve both the file
 * lines and the map, so each is gathered once.
 */
#include "info/image_report.h"

#include "d88/hex_text.h"
#include "extract/disk_verdict.h"
#include "extract/file_preview.h"
#include "extract/recognition.h"
#include "info/file_line.h"
#include "info/sector_map.h"

namespace {

std::string recognitionLine(const Identification& id) {
  if (id.kind != nullptr) return std::string("recognised as ") + id.kind->displayName;
  std::string line = "not recognised: " + unrecognisedReason(id);
  // The place is added only when nothing was read, to show which sector was looked for.
  if (id.bytesRead == 0)
    line += " (track " + std::to_string(ID_TRACK) + ", C " + std::to_string(ID_C) + " H " +
            std::to_string(ID_H) + " R " + std::to_string(ID_R) + " N " + std::to_string(ID_N) +
            ")";
  return line;
}

// What is unusual about a record, as "[st=B0,del]"; empty when nothing is.
std::string recordTags(const StoredSector& record) {
  const SectorHeader fields = record.fields();
  const SectorFlags& flags = fields.flags;
  std::vector<std::string> tags;
  if (flags.status != STATUS_NORMAL) tags.push_back("st=" + hexByte(flags.status));
  if (flags.deleted == DELETED_MARK)
    tags.emplace_back("del");
  else if (flags.deleted != 0)
    tags.push_back("del=" + hexByte(flags.deleted));
  if (flags.density == DENSITY_SINGLE)
    tags.emplace_back("fm");
  else if (flags.density != DENSITY_DOUBLE)
    tags.push_back("dens=" + hexByte(flags.density));
  // The range test comes first so that nominalLength is asked only about codes up to
  // MAX_SIZE_CODE; a record with a larger code is tagged whatever its size.
  if (fields.n > MAX_SIZE_CODE || fields.dataSize != nominalLength(fields.n))
    tags.push_back("size=" + std::to_string(fields.dataSize));
  if (tags.empty()) return "";
  std::string text = "[";
  // The text is longer than the opening bracket from the second tag on, so only then does a comma
  // go in front.
  for (const std::string& tag : tags) text += (text.size() > 1 ? "," : "") + tag;
  return text + "]";
}

std::string trackLine(D88Reader& reader, int track) {
  const std::vector<StoredSector> records = reader.readTrack(track);
  const std::size_t count = records.size();
  // Cylinder and head here are worked out from the track number, so track 41 gives C 20 H 1. The C
  // and H listed for each record are its own and may differ.
  std::string line = "    track " + std::to_string(track) + " (C " + std::to_string(track / 2) +
                     " H " + std::to_string(track % 2) + "): " + std::to_string(count) +
                     (count == 1 ? " sector" : " sectors");
  for (std::size_t i = 0; i < count; ++i) {
    // The colon comes with the first record, so a track without records ends after "0 sectors".
    line += i == 0 ? ": " : " ";
    const SectorHeader fields = records[i].fields();
    line += std::to_string(fields.c) + "/" + std::to_string(fields.h) + "/" +
            std::to_string(fields.r) + "/" + std::to_string(fields.n) + recordTags(records[i]);
  }
  return line + "\n";
}

// ", write-protected", or the byte when it is something else; empty for 0.
std::string writeProtectText(int writeProtect) {
  if (writeProtect == 0) return "";
  if (writeProtect == WRITE_PROTECTED) return ", write-protected";
  return ", write-protect byte 0x" + hexByte(writeProtect);
}

}  // namespace

std::string escapeName(const std::string& name) {
  std::string escaped;
  for (const char ch : name) {
    // Where char is signed, bytes from 0x80 up would be negative; the cast makes them 128 to 255
    // for the range test and for hexByte.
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
    // `last` runs on while numbers are consecutive: 0, 1, 2, 3, 5 stops it at index 3, writes
    // "0-3" and goes on with 5. Equal neighbours do not join, so 3, 3 gives "3, 3".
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
  // This has to come first, because it selects the image that the reader calls below describe.
  const Identification id = identifyImage(reader, index, idSector);

  std::vector<int> present;
  for (int track = 0; track < MAX_TRACKS; ++track)
    if (reader.trackPresent(track)) present.push_back(track);

  std::string report =
      "image " + std::to_string(index) + ": offset " + std::to_string(reader.imageOffset(index)) +
      ", disk size " + std::to_string(reader.diskSize()) + ", media 0x" +
      hexByte(reader.mediaType()) + " (" + mediaName(reader.mediaType()) + "), name \"" +
      escapeName(reader.diskName()) + "\"" + writeProtectText(reader.writeProtect()) + "\n";
  report += "  " + recognitionLine(id) + "\n";
  report +=
      "  tracks: " + std::to_string(present.size()) + " present, " + formatRanges(present) + "\n";
  // Stays empty for an unrecognised disk, which leaves out the file lines and the letters on the
  // map.
  std::vector<FilePreview> files;
  if (id.kind != nullptr) files = previewFiles(reader, id.kind->kind);
  for (const FilePreview& file : files) report += previewLine(file);
  if (options.listTracks)
    for (const int track : present) report += trackLine(reader, track);
  if (options.drawMap) report += drawSectorMap(reader, id, files);
  return report;
}
