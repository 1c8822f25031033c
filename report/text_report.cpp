#include "report/text_report.h"

#include "d88/hex_text.h"
#include "report/brief_text.h"
#include "report/map_marks.h"
#include "report/text_words.h"

namespace {

// ", write-protected", or the byte when it is something else; empty for 0.
std::string writeProtectText(int writeProtect) {
  if (writeProtect == 0) return "";
  if (writeProtect == WRITE_PROTECTED) return ", write-protected";
  return ", write-protect byte 0x" + hexByte(writeProtect);
}

std::string headerLine(const ImageReport& image) {
  std::string line = "image " + std::to_string(image.index) + ": offset " +
                     std::to_string(image.offset) + ", disk size " +
                     std::to_string(image.diskSize) + ", media 0x" + hexByte(image.media) + " (" +
                     mediaName(image.media) + "), name \"" + escapeName(image.name) + "\"" +
                     writeProtectText(image.writeProtect);
  if (image.inFile < image.diskSize)
    line += ", only " + std::to_string(image.inFile) + " of its " + std::to_string(image.diskSize) +
            " bytes in the file";
  return line + "\n";
}

std::string recognitionLine(const Identification& id) {
  if (id.kind != nullptr) return std::string("  recognised as ") + id.kind->displayName + "\n";
  std::string line = "  not recognised: " + unrecognisedReason(id);
  if (id.bytesRead == 0)
    line += " (track " + std::to_string(ID_TRACK) + ", C " + std::to_string(ID_C) + " H " +
            std::to_string(ID_H) + " R " + std::to_string(ID_R) + " N " + std::to_string(ID_N) +
            ")";
  return line + "\n";
}

std::string fileStateText(const FileOutcome& file) {
  switch (file.state) {
    case FileState::Complete:
      return "complete";
    case FileState::Damaged:
      return "damaged, " + std::to_string(file.readable) + " of " +
             std::to_string(file.cut.entry.length) + " bytes readable";
    default:
      return "not cut, first sector missing";
  }
}

// "  file MUS206: track 41 R 4, 1280 bytes: damaged, 512 of 1280 bytes readable\n",
// with "; read errors in 2 of 2 sectors" before the line feed when the
// dumping drive could not read some of them.
std::string fileLine(const FileOutcome& file) {
  const CutEntry& entry = file.cut.entry;
  std::string line = std::string("  file ") + file.cut.name + ": track " +
                     std::to_string(entry.track) + " R " + std::to_string(entry.sector) + ", " +
                     std::to_string(entry.length) + " bytes: " + fileStateText(file);
  if (file.readErrors > 0) line += "; " + readErrorWords(file);
  return line + "\n";
}

// What is unusual about a record, as "[st=B0,del]"; empty when nothing is.
std::string recordTags(const SectorHeader& record) {
  const SectorFlags& flags = record.flags;
  std::string tags;
  const auto add = [&tags](const std::string& tag) { tags += (tags.empty() ? "" : ",") + tag; };
  if (flags.status != STATUS_NORMAL) add("st=" + hexByte(flags.status));
  if (flags.deleted == DELETED_MARK)
    add("del");
  else if (flags.deleted != 0)
    add("del=" + hexByte(flags.deleted));
  if (flags.density == DENSITY_SINGLE)
    add("fm");
  else if (flags.density != DENSITY_DOUBLE)
    add("dens=" + hexByte(flags.density));
  if (record.n > MAX_SIZE_CODE || record.dataSize != nominalLength(record.n))
    add("size=" + std::to_string(record.dataSize));
  return tags.empty() ? "" : "[" + tags + "]";
}

std::string trackLine(const TrackRecords& track) {
  const std::size_t count = track.records.size();
  std::string line = "    track " + std::to_string(track.track) + " (C " +
                     std::to_string(cylinderOf(track.track)) + " H " +
                     std::to_string(headOf(track.track)) + "): " + std::to_string(count) +
                     (count == 1 ? " sector" : " sectors");
  for (std::size_t i = 0; i < count; ++i) {
    const SectorHeader& record = track.records[i];
    line += (i == 0 ? ": " : " ") + std::to_string(record.c) + "/" + std::to_string(record.h) +
            "/" + std::to_string(record.r) + "/" + std::to_string(record.n) + recordTags(record);
  }
  return line + "\n";
}

std::string mapRows(const SectorMap& map) {
  std::string rows;
  const int cylinders = static_cast<int>(map.size()) / HEADS;
  for (int cylinder = 0; cylinder < cylinders; ++cylinder) {
    const std::string number = std::to_string(cylinder);
    rows += "    C " + std::string(number.size() < 2 ? 1 : 0, ' ') + number;
    for (int head = 0; head < HEADS; ++head) {
      rows += "  ";
      for (const MapCell& cell : map[static_cast<std::size_t>(trackOf(cylinder, head))])
        rows += cellMark(cell);
    }
    rows += "\n";
  }
  return rows;
}

std::string keyLine(const std::vector<FileOutcome>& files) {
  std::string line = "  key:";
  bool first = true;
  for (const KeyEntry& entry : mapKey(files)) {
    line += (first ? " " : ", ") + entry.mark + " " + entry.meaning;
    first = false;
  }
  return line + "\n";
}

std::string mapText(const ImageReport& image) {
  return "  map of R " + std::to_string(FIRST_SECTOR) + "-" + std::to_string(LAST_SECTOR) + ", N " +
         std::to_string(CUT_SIZE_CODE) + ", a row per cylinder: head 0, head 1\n" +
         mapRows(image.map) + keyLine(image.files);
}

}  // namespace

std::string unreadableImageText(const std::string& path, const FileReport& report) {
  if (report.unreadableImage < 0) return "";
  return "cannot read image " + std::to_string(report.unreadableImage) + " of " + path;
}

std::string textImage(const ImageReport& image, const ReportScope& scope) {
  std::string text = headerLine(image) + recognitionLine(image.id) +
                     "  tracks: " + std::to_string(image.tracksPresent.size()) + " present, " +
                     formatRanges(image.tracksPresent) + "\n";
  for (const FileOutcome& file : image.files) text += fileLine(file);
  if (scope.tracks)
    for (const TrackRecords& track : image.tracks) text += trackLine(track);
  if (scope.map) text += mapText(image);
  return text;
}

std::string textReport(const FileReport& report, const ReportScope& scope) {
  if (report.images.empty() && report.unreadableImage < 0) return "no images\n";
  std::string text;
  for (const ImageReport& image : report.images) text += textImage(image, scope);
  if (report.trailingBytes > 0 && report.unreadableImage < 0)
    text += "trailing: " + std::to_string(report.trailingBytes) + " bytes after image " +
            std::to_string(report.images.back().index) + " are not read\n";
  return text;
}
