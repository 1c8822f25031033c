/*
 * Writes the report model as JSON, one object for a file with an array of its images. The
 * functions append to one shared JsonWriter, so the order of the calls is the order of the keys,
 * and each key must be followed at once by its value. An image's tracks and map appear only where
 * the scope asks, and hold only what was read into the model beforehand. A file that gives no
 * report gets an object with its path and an error instead.
 */
#include "report/json_report.h"

#include "d88/hex_text.h"
#include "report/brief_text.h"
#include "report/json_writer.h"
#include "report/map_marks.h"
#include "report/text_report.h"
#include "report/text_words.h"

namespace {

// JSON is for scripts: its words are the same whatever the reader's language.
constexpr Language SCRIPT_LANGUAGE = Language::English;

// Any state but the first two, one added later included, comes out as "not cut".
const char* stateName(FileState state) {
  switch (state) {
    case FileState::Complete:
      return "complete";
    case FileState::Damaged:
      return "damaged";
    default:
      return "not cut";
  }
}

std::string hexBytes(const unsigned char* bytes, std::size_t count) {
  std::string hex;
  for (std::size_t k = 0; k < count; ++k) hex += hexByte(bytes[k]);
  // Only the letters A to F change: 'C' lies 2 past 'A' and becomes 'c', while digits stay as they
  // are.
  for (char& ch : hex)
    if (ch >= 'A' && ch <= 'F') ch = static_cast<char>(ch - 'A' + 'a');
  return hex;
}

void writeHeader(JsonWriter& json, const ImageReport& image) {
  json.key("index").value(image.index);
  json.key("offset").value(static_cast<std::int64_t>(image.offset));
  json.key("disk_size").value(static_cast<std::uint64_t>(image.diskSize));
  json.key("media").value(image.media);
  json.key("media_name").value(mediaName(image.media));
  json.key("name").value(escapeName(image.name));
  // The whole name field goes out as raw bytes too, for a script that needs them rather than the
  // escaped text.
  json.key("name_hex").value(hexBytes(image.nameField.data(), image.nameField.size()));
  json.key("write_protect").value(image.writeProtect);
  // A value below disk_size tells a script that the file ends before the image does.
  json.key("in_file").value(static_cast<std::uint64_t>(image.inFile));
}

// Both keys are written for every image and exactly one of them is null, so a script can test
// either. The reason is asked for only when there is no kind, which is the case it describes.
void writeRecognition(JsonWriter& json, const Identification& id) {
  json.key("recognised");
  if (id.kind != nullptr)
    json.value(id.kind->displayName);
  else
    json.null();
  json.key("not_recognised");
  if (id.kind == nullptr)
    json.value(unrecognisedReason(id, SCRIPT_LANGUAGE));
  else
    json.null();
}

void writeFiles(JsonWriter& json, const std::vector<FileOutcome>& files) {
  // Empty for an image that is not recognised, since its files are never read.
  json.key("files").beginArray();
  for (const FileOutcome& file : files) {
    json.beginObject();
    json.key("name").value(file.cut.name);
    json.key("track").value(static_cast<int>(file.cut.entry.track));
    json.key("r").value(static_cast<int>(file.cut.entry.sector));
    json.key("length").value(static_cast<int>(file.cut.entry.length));
    json.key("state").value(stateName(file.state));
    json.key("readable").value(file.readable);
    json.key("sectors").value(file.sectors);
    json.key("read_errors").value(file.readErrors);
    json.endObject();
  }
  json.endArray();
}

void writeRecord(JsonWriter& json, const SectorHeader& record, bool voted) {
  json.beginObject();
  json.key("c").value(record.c);
  json.key("h").value(record.h);
  json.key("r").value(record.r);
  json.key("n").value(record.n);
  json.key("density").value(record.flags.density);
  json.key("deleted").value(record.flags.deleted);
  json.key("status").value(record.flags.status);
  json.key("size").value(record.dataSize);
  json.key("read_error").value(record.flags.readError());
  // Only a flux image's records can be voted: a D88 file's JSON stays as it was.
  if (voted) json.key("voted").value(true);
  json.endObject();
}

// An empty records array has more than one meaning: the track repeats an earlier one, which
// same_as then names, it held too many records, which too_many_records tells, or the walk found
// none. Track 0 can be the one repeated, so "no such track" is a negative number in the model and
// null here.
void writeTracks(JsonWriter& json, const std::vector<TrackRecords>& tracks) {
  json.key("tracks").beginArray();
  for (const TrackRecords& track : tracks) {
    json.beginObject();
    json.key("track").value(track.track);
    json.key("c").value(cylinderOf(track.track));
    json.key("h").value(headOf(track.track));
    json.key("records").beginArray();
    for (std::size_t i = 0; i < track.records.size(); ++i)
      writeRecord(json, track.records[i], track.isVoted(i));
    json.endArray();
    json.key("same_as");
    if (track.sameAs >= 0)
      json.value(track.sameAs);
    else
      json.null();
    json.key("too_many_records").value(track.tooMany);
    json.endObject();
  }
  json.endArray();
}

void writeMap(JsonWriter& json, const ImageReport& image) {
  json.key("map").beginObject();
  json.key("rows").beginArray();
  // The map holds one list of cells per track, so with two heads 160 lists make 80 rows.
  const int cylinders = static_cast<int>(image.map.size()) / HEADS;
  for (int cylinder = 0; cylinder < cylinders; ++cylinder) {
    std::string marks[HEADS];
    std::string sectors[HEADS];
    for (int head = 0; head < HEADS; ++head)
      for (const MapCell& cell : image.map[static_cast<std::size_t>(trackOf(cylinder, head))]) {
        // Both strings grow in step, cell by cell, so that marks and sectors describe the same
        // cells in the same order. A head without cells leaves them empty but still takes its
        // place in the arrays below.
        marks[head] += cellMark(cell);
        sectors[head] += sectorMark(cell.state);
      }
    json.beginObject();
    json.key("c").value(cylinder);
    json.key("marks").beginArray().value(marks[0]).value(marks[1]).endArray();
    json.key("sectors").beginArray().value(sectors[0]).value(sectors[1]).endArray();
    json.endObject();
  }
  json.endArray();
  json.key("key").beginArray();
  // The key is made from the same files as the map, with its meanings in English like the other
  // words here.
  for (const KeyEntry& entry : mapKey(image.files, SCRIPT_LANGUAGE))
    json.beginObject()
        .key("mark")
        .value(entry.mark)
        .key("meaning")
        .value(entry.meaning)
        .endObject();
  json.endArray();
  json.endObject();
}

}  // namespace

// Writes one complete object into the caller's writer, which must stand where a value may come, as
// inside the images array.
void writeImageJson(JsonWriter& json, const ImageReport& image, const ReportScope& scope) {
  json.beginObject();
  writeHeader(json, image);
  writeRecognition(json, image.id);
  json.key("tracks_present").beginArray();
  for (const int track : image.tracksPresent) json.value(track);
  json.endArray();
  writeFiles(json, image.files);
  json.key("brief").value(briefVerdict(image, SCRIPT_LANGUAGE));
  if (scope.tracks) writeTracks(json, image.tracks);
  if (scope.map) writeMap(json, image);
  json.endObject();
}

std::string jsonReport(const std::string& path, const FileReport& report,
                       const ReportScope& scope) {
  // Room for what the line will hold, so that it is not copied as it grows:
  // a record of a track takes some 90 bytes, a row of the map some 100.
  std::size_t expected = path.size() + 64;
  // For example, a track of 16 records adds 64 + 16 * 96 = 1600 bytes, and a map of 160 tracks
  // adds 8000, half a row's 100 for each track.
  for (const ImageReport& image : report.images) {
    expected += 2048 + image.map.size() * 50;
    for (const TrackRecords& track : image.tracks) expected += 64 + track.records.size() * 96;
  }
  JsonWriter json;
  json.reserve(expected);
  json.beginObject().key("path").value(path);
  if (!report.format.empty()) json.key("format").value(report.format);
  json.key("images").beginArray();
  // The images read before an unreadable one are listed all the same, so a script must look for
  // the error key even when this array is filled. Either error or trailing_bytes closes the
  // object, never both.
  for (const ImageReport& image : report.images) writeImageJson(json, image, scope);
  json.endArray();
  // Where the reader stopped, the end of the last image is not known.
  if (report.unreadableImage >= 0)
    json.key("error").value(unreadableImageText(path, report, SCRIPT_LANGUAGE));
  else
    json.key("trailing_bytes").value(static_cast<std::uint64_t>(report.trailingBytes));
  json.endObject();
  return json.line();
}

// Has no images key, unlike a report that stopped part way, which carries both images and error.
std::string jsonError(const std::string& path, const std::string& message) {
  JsonWriter json;
  json.beginObject().key("path").value(path).key("error").value(message).endObject();
  return json.line();
}
