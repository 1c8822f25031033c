/*
 * Turns a finished ReportView into JSON text in one pass, deciding nothing about the report
 * itself. viewJson opens the object and hands each image to writeImage, which writes its files and
 * then calls writeMap for the grid of cells. All of them append to the one JsonWriter passed by
 * reference, so the order of calls is the order of the output, and each begin needs its matching
 * end on every path.
 */
#include "web/view_json.h"

#include "report/json_writer.h"

namespace {

// Neutral and any value without a case of its own come out as "neutral", so a tone added to the
// enum needs a case here.
const char* toneName(Tone tone) {
  switch (tone) {
    case Tone::Good:
      return "good";
    case Tone::Warning:
      return "warning";
    case Tone::Bad:
      return "bad";
    default:
      return "neutral";
  }
}

const char* sectorName(SectorState state) {
  switch (state) {
    case SectorState::Sector:
      return "sector";
    case SectorState::Short:
      return "short";
    case SectorState::ReadError:
      return "error";
    default:
      return "none";
  }
}

// With details false the key is left out altogether, not written as an empty array.
void writeCell(JsonWriter& json, const CellView& cell, bool details) {
  json.beginObject();
  json.key("mark").value(std::string(1, cell.mark));
  json.key("sector").value(sectorName(cell.sector));
  // Counted from 0 in the image's files, with -1 for a cell of no file, so 0 is a real file.
  json.key("file").value(cell.file);
  json.key("read_error").value(cell.readError);
  json.key("stop").value(cell.stop);
  json.key("ident").value(cell.ident);
  if (details) {
    json.key("details").beginArray();
    // Each number is a place in detailLines, not the text itself.
    for (const int line : cell.details) json.value(line);
    json.endArray();
  }
  json.endObject();
}

void writeMap(JsonWriter& json, const ImageView& image) {
  json.key("map");
  // The key "map" is already written, so a value must follow before returning.
  if (image.rows.empty()) {
    json.null();
    return;
  }
  json.beginObject().key("rows").beginArray();
  for (const MapRowView& row : image.rows) {
    json.beginObject().key("c").value(row.c).key("heads").beginArray();
    for (const auto& head : row.heads) {
      json.beginArray();
      for (const CellView& cell : head) writeCell(json, cell, true);
      json.endArray();
    }
    json.endArray().endObject();
  }
  json.endArray().key("lines").beginArray();
  // Written whole and in order, because the cells' details point here by position: a skipped or
  // sorted line would shift them.
  for (const std::string& line : image.detailLines) json.value(line);
  json.endArray().key("key").beginArray();
  for (const KeyView& entry : image.key) {
    json.beginObject().key("words").value(entry.words).key("cell");
    writeCell(json, entry.cell, false);
    json.endObject();
  }
  json.endArray().endObject();
}

void writeImage(JsonWriter& json, const ImageView& image) {
  json.beginObject();
  json.key("index").value(image.index);
  json.key("header").value(image.header);
  json.key("recognition").value(image.recognition);
  json.key("verdict").value(image.verdict);
  json.key("counts").value(image.counts);
  json.key("whole_files").value(image.wholeFiles);
  json.key("tracks").value(image.tracks);
  // disk may be a null pointer; the empty string stands in for it and comes out as null.
  json.key("disk").textOrNull(image.disk != nullptr ? image.disk : "");
  json.key("cut_short").textOrNull(image.cutShort);
  json.key("tone").value(toneName(image.tone));
  json.key("files").beginArray();
  for (const FileView& file : image.files)
    json.beginObject()
        .key("name")
        .value(file.name)
        .key("track")
        .value(file.track)
        .key("r")
        .value(file.r)
        .key("length")
        .value(file.length)
        .key("state")
        .value(file.state)
        .key("tone")
        .value(toneName(file.tone))
        .endObject();
  json.endArray();
  writeMap(json, image);
  json.endObject();
}

}  // namespace

std::string viewJson(const ReportView& view) {
  JsonWriter json;
  json.beginObject();
  // The test of inspect matches the start of this text, so summary has to stay the first key.
  json.key("summary").value(view.summary);
  json.key("tone").value(toneName(view.tone));
  json.key("nothing_to_cut").textOrNull(view.nothingToCut);
  json.key("trailing").textOrNull(view.trailing);
  json.key("merge_disk");
  if (view.mergeDisk == nullptr)
    json.null();
  else
    json.value(view.mergeDisk);
  json.key("images").beginArray();
  for (const ImageView& image : view.images) writeImage(json, image);
  json.endArray();
  json.endObject();
  return json.line();
}
