/*
 * Renders the report model as text, deciding only wording and layout. textReport puts the format
 * line, if there is one, before the images and the trailing line after them; textImage sets an
 * image's header line at the margin and its details indented below. The parts shared with the page
 * come without indent or line feed, which textImage and textReport add, while helpers such as
 * fileLine, trackLine and mapText return finished lines. textReport does not call
 * unreadableImageText, so showing that message is left to its caller.
 */
#include "report/text_report.h"

#include "catalog/catalog.h"
#include "d88/hex_text.h"
#include "report/brief_text.h"
#include "report/map_marks.h"
#include "report/text_words.h"

namespace {

// ", write-protected", or the byte when it is something else; empty for 0.
std::string writeProtectText(int writeProtect, Language language) {
  // The other results bring their own leading comma, so headerText can append whatever comes back
  // without a test.
  if (writeProtect == 0) return "";
  if (writeProtect == WRITE_PROTECTED) return translate(language, ", write-protected");
  return fillIn(translate(language, ", write-protect byte 0x{0}"), {hexByte(writeProtect)});
}

}  // namespace

std::string headerText(const ImageReport& image, Language language) {
  std::string line = fillIn(translate(language,
                                      "image {0}: offset {1}, disk size {2}, media 0x{3} ({4}), "
                                      "name \"{5}\""),
                            {std::to_string(image.index), std::to_string(image.offset),
                             std::to_string(image.diskSize), hexByte(image.media),
                             translate(language, mediaName(image.media)), escapeName(image.name)}) +
                     writeProtectText(image.writeProtect, language);
  // The image runs past the end of the file: with a disk size of 348848 and 300000 bytes held, the
  // line ends in ", only 300000 of its 348848 bytes in the file".
  if (image.inFile < image.diskSize)
    line += fillIn(translate(language, ", only {0} of its {1} bytes in the file"),
                   {std::to_string(image.inFile), std::to_string(image.diskSize)});
  return line;
}

std::string recognitionText(const Identification& id, Language language) {
  // kind is null for an image that is not recognised, so it has to be tested before displayName is
  // read.
  if (id.kind != nullptr)
    return fillIn(translate(language, "recognised as {0}"), {id.kind->displayName});
  std::string line =
      fillIn(translate(language, "not recognised: {0}"), {unrecognisedReason(id, language)});
  // Nothing was read from the identification sector, so the line adds the address where it was
  // looked for. When bytes were read, the reason stands alone.
  if (id.bytesRead == 0)
    line += fillIn(translate(language, " (track {0}, C {1} H {2} R {3} N {4})"),
                   {std::to_string(ID_TRACK), std::to_string(ID_C), std::to_string(ID_H),
                    std::to_string(ID_R), std::to_string(ID_N)});
  return line;
}

std::string tracksText(const ImageReport& image, Language language) {
  // An image without tracks says so in a line of its own: a count of 0 and
  // an empty range read as nonsense in Japanese.
  if (image.tracksPresent.empty()) return translate(language, "tracks: 0 present, none");
  return fillIn(
      translate(language, "tracks: {0} present, {1}"),
      {std::to_string(image.tracksPresent.size()), formatRanges(image.tracksPresent, language)});
}

namespace {

std::string fileStateText(const FileOutcome& file, Language language) {
  switch (file.state) {
    case FileState::Complete:
      return translate(language, "complete");
    case FileState::Damaged:
      return fillIn(translate(language, "damaged, {0} of {1} bytes readable"),
                    {std::to_string(file.readable), std::to_string(file.cut.entry.length)});
    default:
      return translate(language, "not cut, first sector missing");
  }
}

}  // namespace

std::string fileStateWords(const FileOutcome& file, Language language) {
  std::string state = fileStateText(file, language);
  // Read errors are added whatever the state is, so even a file shown as complete can carry them.
  if (file.readErrors == 0) return state;
  return fillIn(translate(language, "{0}; {1}"), {state, readErrorWords(file, language)});
}

namespace {

// "  file MUS206: track 41 R 4, 1280 bytes: damaged, 512 of 1280 bytes readable\n".
std::string fileLine(const FileOutcome& file, Language language) {
  const CutEntry& entry = file.cut.entry;
  const std::string state = fileStateWords(file, language);
  return "  " +
         fillIn(translate(language, "file {0}: track {1} R {2}, {3} bytes: {4}"),
                {file.cut.name, std::to_string(entry.track), std::to_string(entry.sector),
                 std::to_string(entry.length), state}) +
         "\n";
}

// What is unusual about a record, as "[st=B0,del]"; empty when nothing is.
std::string recordTags(const SectorHeader& record, bool voted) {
  const SectorFlags& flags = record.flags;
  std::string tags;
  const auto add = [&tags](const std::string& tag) { tags += (tags.empty() ? "" : ",") + tag; };
  if (flags.status != STATUS_NORMAL) add("st=" + hexByte(flags.status));
  // The expected mark gets a word and any other nonzero byte is shown in hex, so an odd value
  // stays visible. Density below works the same way, with double density as the untagged normal
  // case.
  if (flags.deleted == DELETED_MARK)
    add("del");
  else if (flags.deleted != 0)
    add("del=" + hexByte(flags.deleted));
  if (flags.density == DENSITY_SINGLE)
    add("fm");
  else if (flags.density != DENSITY_DOUBLE)
    add("dens=" + hexByte(flags.density));
  // The size code is tested first, so nominalLength is not asked about one above MAX_SIZE_CODE;
  // such a record always shows its size. Otherwise the size appears only when it differs from the
  // nominal one: an N 1 record holding 100 bytes gets "size=100".
  if (record.n > MAX_SIZE_CODE || record.dataSize != nominalLength(record.n))
    add("size=" + std::to_string(record.dataSize));
  if (voted) add("voted");
  return tags.empty() ? "" : "[" + tags + "]";
}

std::string trackLine(const TrackRecords& track, Language language) {
  const std::size_t count = track.records.size();
  const std::string number = std::to_string(track.track);
  const std::string c = std::to_string(cylinderOf(track.track));
  const std::string h = std::to_string(headOf(track.track));
  // This case and the next come before the records are listed, because such tracks carry none and
  // would otherwise print as having 0 sectors.
  if (track.sameAs >= 0)
    return "    " +
           fillIn(translate(language, "track {0} (C {1} H {2}): the sectors of track {3}"),
                  {number, c, h, std::to_string(track.sameAs)}) +
           "\n";
  if (track.tooMany)
    return "    " +
           fillIn(translate(language,
                            "track {0} (C {1} H {2}): more than {3} sectors, more than a track "
                            "holds"),
                  {number, c, h, std::to_string(MAX_TRACK_RECORDS)}) +
           "\n";
  std::string line =
      "    " + fillIn(translatePlural(language, "track {0} (C {1} H {2}): {3} sector",
                                      "track {0} (C {1} H {2}): {3} sectors", count),
                      {number, c, h, std::to_string(count)});
  for (std::size_t i = 0; i < count; ++i) {
    const SectorHeader& record = track.records[i];
    // The colon belongs to the first record, so a track without records ends at its count. Records
    // R 1 and R 2 of track 0 with N 1 give ": 0/0/1/1 0/0/2/1", and tags follow their record
    // without a space.
    line += (i == 0 ? ": " : " ") + std::to_string(record.c) + "/" + std::to_string(record.h) +
            "/" + std::to_string(record.r) + "/" + std::to_string(record.n) +
            recordTags(record, track.isVoted(i));
  }
  return line + "\n";
}

std::string mapRows(const SectorMap& map) {
  std::string rows;
  // The map has one row per track, and both heads of a cylinder share a printed line: 80 tracks
  // make 40 lines.
  const int cylinders = static_cast<int>(map.size()) / HEADS;
  for (int cylinder = 0; cylinder < cylinders; ++cylinder) {
    const std::string number = std::to_string(cylinder);
    // Pads a single digit to two columns so that the cells line up: " 7" above "10".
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

std::string keyLine(const std::vector<FileOutcome>& files, Language language) {
  std::string entries;
  for (const KeyEntry& entry : mapKey(files, language)) {
    const std::string item = entry.mark + " " + entry.meaning;
    // The separator is itself a translated pattern, applied to the list so far and the next item,
    // so a language can join entries in its own way.
    entries = entries.empty() ? item : fillIn(translate(language, "{0}, {1}"), {entries, item});
  }
  return "  " + fillIn(translate(language, "key: {0}"), {entries}) + "\n";
}

std::string mapText(const ImageReport& image, Language language) {
  return "  " +
         fillIn(translate(language, "map of R {0}-{1}, N {2}, a row per cylinder: head 0, head 1"),
                {std::to_string(FIRST_SECTOR), std::to_string(LAST_SECTOR),
                 std::to_string(CUT_SIZE_CODE)}) +
         "\n" + mapRows(image.map) + keyLine(image.files, language);
}

}  // namespace

std::string unreadableImageText(const std::string& path, const FileReport& report,
                                Language language) {
  if (report.unreadableImage < 0) return "";
  return fillIn(translate(language, "cannot read image {0} of {1}"),
                {std::to_string(report.unreadableImage), path});
}

std::string trailingText(const FileReport& report, Language language) {
  // The check for no images also guards back() below, which needs an image; in that case
  // trailingBytes counts the whole file and textReport says "no images" instead.
  if (report.trailingBytes == 0 || report.unreadableImage >= 0 || report.images.empty()) return "";
  return fillIn(translate(language, "trailing: {0} bytes after image {1} are not read"),
                {std::to_string(report.trailingBytes), std::to_string(report.images.back().index)});
}

std::string textImage(const ImageReport& image, const ReportScope& scope, Language language) {
  std::string text = headerText(image, language) + "\n  " + recognitionText(image.id, language) +
                     "\n  " + tracksText(image, language) + "\n";
  for (const FileOutcome& file : image.files) text += fileLine(file, language);
  // The scope should be the one the model was built with, as tracks and map are filled only on
  // request. A map asked for here but not built would print its heading and key with no rows
  // between them.
  if (scope.tracks)
    for (const TrackRecords& track : image.tracks) text += trackLine(track, language);
  if (scope.map) text += mapText(image, language);
  return text;
}

std::string textReport(const FileReport& report, const ReportScope& scope, Language language) {
  std::string text;
  if (!report.formatLabel.empty()) {
    const int revolutions = report.formatRevolutions;
    // A count above 0 belongs to an SCP file, whose label is worded here so that the plural
    // follows the language. Other labels, such as "HFE v1", are printed as they stand.
    const std::string label =
        revolutions > 0
            ? fillIn(translatePlural(language, "SCP, {0} revolution", "SCP, {0} revolutions",
                                     static_cast<unsigned long long>(revolutions)),
                     {std::to_string(revolutions)})
            : report.formatLabel;
    text = fillIn(translate(language, "format: {0}"), {label}) + "\n";
  }
  // A report that stopped at its very first image also has no images, but "no images" would be
  // wrong for it. It passes this test and returns only the format line, or an empty string.
  if (report.images.empty() && report.unreadableImage < 0)
    return text + translate(language, "no images") + "\n";
  for (const ImageReport& image : report.images) text += textImage(image, scope, language);
  const std::string trailing = trailingText(report, language);
  // trailingText is empty when there is nothing to say, and adding the line feed anyway would
  // leave a blank line.
  if (!trailing.empty()) text += trailing + "\n";
  return text;
}
