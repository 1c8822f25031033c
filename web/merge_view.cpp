/*
 * Renders a merge's model into plain data for the page and then writes that data as one JSON line.
 * mergeView goes through the report's images: imageView cuts the summary line into marked parts,
 * collects the report lines and the verdict, and turns the settled records that belong on the map
 * into cells. mergeViewJson then writes the finished view and takes no further decisions. The
 * settlement tables share one order, that of the enum, and are indexed by its value, so a new
 * settlement needs an entry in each of them at the same place.
 */
#include "web/merge_view.h"

#include <iterator>

#include "catalog/catalog.h"
#include "d88/d88_format.h"
#include "merge/merge_text.h"
#include "report/brief_text.h"
#include "report/json_writer.h"

namespace {

using Names = std::vector<std::string>;

// In the order of Settlement: the name the view gives each, and its word in
// the summary line.
const char* const SETTLEMENT_NAMES[] = {"clean", "recovered", "voted", "contested", "unresolved"};
// The words stay untranslated here and go through translate at each use, since one table serves
// every language.
const char* const SETTLEMENT_WORDS[] = {catalogMessage("clean"), catalogMessage("recovered"),
                                        catalogMessage("voted"), catalogMessage("contested"),
                                        catalogMessage("unresolved")};
// What the key says of each settlement but clean's, whose cells it does not mark.
const char* const SETTLEMENT_KEYS[] = {
    "",
    catalogMessage("recovered: the first dump had no good copy; kept from another"),
    catalogMessage("voted: the dumps differ; kept the data most of them hold"),
    catalogMessage("contested: the dumps differ with a tie; kept the first of the tied"),
    catalogMessage("unresolved: no dump has a good copy; kept the copy with the most bytes"),
};

// The summary line cut where each count stands, the count joined to its
// settlement's word beside it, before or after it as the language puts it.
std::vector<SummaryPart> summaryParts(const MergedImage& image, Language language) {
  // The line is rendered first and then searched, so the parts put end to end give back exactly
  // its text. The search moves left to right in settlement order and relies on the line showing
  // its counts in that order.
  const std::string line = summaryLine(image, language);
  std::vector<SummaryPart> parts;
  std::size_t at = 0;
  for (std::size_t s = 0; s < image.counts.size(); ++s) {
    const std::string count = std::to_string(image.counts[s]);
    const std::string word = translate(language, SETTLEMENT_WORDS[s]);
    std::string after = count;
    after.append(1, ' ').append(word);
    std::string before = word;
    before.append(1, ' ').append(count);
    // With a count of 2 and the word "recovered", `after` is "2 recovered" and `before` is
    // "recovered 2". Searching from `at` keeps a match from reaching back into text already cut.
    std::size_t found = line.find(after, at);
    std::string text = after;
    const std::size_t other = line.find(before, at);
    // When both spellings occur, the one nearer to `at` wins.
    if (other != std::string::npos && (found == std::string::npos || other < found)) {
      found = other;
      text = before;
    }
    // A count the line does not show gets no part, and `at` stays put, so the words passed over go
    // into the next plain part.
    if (found == std::string::npos) continue;
    if (found > at) parts.push_back({line.substr(at, found - at)});
    parts.push_back({text, SETTLEMENT_NAMES[s], image.counts[s]});
    at = found + text.size();
  }
  // What follows the last count, or the whole line when no count was found. `at` is never past the
  // line's end, so substr cannot throw.
  parts.push_back({line.substr(at)});
  return parts;
}

// Whether a read of R 1 ... 16, N 1 on `track` meets the record.
bool readsAsCell(int track, const MergedRecord& record) {
  // The ID must name the cylinder and head of the track it lies on. A record with a foreign ID,
  // another size code or an R outside the range has no cell.
  const RecordId& id = record.id;
  return id.rank == 0 && id.n == CUT_SIZE_CODE && id.c == cylinderOf(track) &&
         id.h == headOf(track) && id.r >= FIRST_SECTOR && id.r <= LAST_SECTOR;
}

void addCell(MergeImageView& view, int track, const MergedRecord& record, const Names& names,
             Language language) {
  // Leaving a record out here affects the map alone; the report lines are built from other lists.
  if (!readsAsCell(track, record)) return;
  SettledCell cell;
  cell.track = track;
  cell.r = record.id.r;
  cell.settlement = SETTLEMENT_NAMES[static_cast<std::size_t>(record.settlement)];
  // `kept` is an index into the report's dump names, so `names` must be that list, whole and in
  // its order.
  cell.kept = names[static_cast<std::size_t>(record.kept)];
  cell.lines = {settlementText(record, names, language),
                fillIn(translate(language, "kept from {0}"), {cell.kept})};
  view.cells.push_back(std::move(cell));
}

// The settled cells of the image, a repeated track's as its earlier track's.
void addCells(MergeImageView& view, const MergedImage& image, const Names& names,
              Language language) {
  for (const ReportedRecord& reported : image.notClean) {
    // A negative sameAs marks a track with records of its own; otherwise it is the number of the
    // track this one repeats.
    if (reported.sameAs < 0) {
      addCell(view, reported.track, reported.record, names, language);
      continue;
    }
    // The repeated track's entry only points to the earlier one, whose records are looked up in
    // the same list. They are added under the repeating track's number, and readsAsCell tests
    // their IDs against that number too.
    for (const ReportedRecord& earlier : image.notClean)
      if (earlier.sameAs < 0 && earlier.track == reported.sameAs)
        addCell(view, reported.track, earlier.record, names, language);
  }
}

MergeImageView imageView(const MergedImage& image, const Names& names, Language language) {
  MergeImageView view;
  view.index = image.index;
  view.summary = summaryParts(image, language);
  for (const ReportLine& line : image.lines)
    view.lines.push_back(reportLineText(image, line, names, language));
  for (const RecordsNotKept& notKept : image.notKept)
    view.lines.push_back(notKeptLine(notKept, language));
  view.verdict = "  " + briefVerdict(image.cuts, language) + "\n";
  addCells(view, image, names, language);
  return view;
}

// Begins and ends one complete object, so the caller can write images one after another inside its
// open array.
void writeImage(JsonWriter& json, const MergeImageView& image) {
  json.beginObject().key("index").value(image.index).key("summary").beginArray();
  for (const SummaryPart& part : image.summary) {
    json.beginObject().key("text").value(part.text).key("settlement");
    // Plain words have a null pointer in `settlement`, written as JSON null; their count is still
    // written, as 0.
    if (part.settlement == nullptr)
      json.null();
    else
      json.value(part.settlement);
    json.key("count").value(part.count).endObject();
  }
  json.endArray().key("lines").beginArray();
  for (const std::string& line : image.lines) json.value(line);
  json.endArray().key("verdict").value(image.verdict).key("cells").beginArray();
  for (const SettledCell& cell : image.cells) {
    json.beginObject().key("track").value(cell.track).key("r").value(cell.r);
    json.key("settlement").value(cell.settlement).key("kept").value(cell.kept);
    json.key("lines").beginArray();
    for (const std::string& line : cell.lines) json.value(line);
    json.endArray().endObject();
  }
  json.endArray().endObject();
}

}  // namespace

MergeView mergeView(const MergeReport& report, Language language) {
  MergeView view;
  view.status = report.status();
  // A refused merge gives the status and the error alone; images, key and wrote line stay empty.
  if (report.refused) {
    view.error = refusalText(report.refusal, language);
    return view;
  }
  for (const MergedImage& image : report.images)
    view.images.push_back(imageView(image, report.dumps, language));
  if (report.wrote) view.wrote = fillIn(translate(language, "wrote {0}"), {report.out}) + "\n";
  // Starts at 1 to skip clean, whose key text is empty, which leaves four entries. They are added
  // even when no cell uses them.
  for (std::size_t s = 1; s < std::size(SETTLEMENT_KEYS); ++s)
    view.key.push_back({SETTLEMENT_NAMES[s], translate(language, SETTLEMENT_KEYS[s])});
  return view;
}

std::string mergeViewJson(const MergeView& view) {
  JsonWriter json;
  json.beginObject().key("status").value(view.status);
  json.key("error").textOrNull(view.error);
  json.key("images").beginArray();
  for (const MergeImageView& image : view.images) writeImage(json, image);
  json.endArray();
  json.key("wrote").textOrNull(view.wrote);
  json.key("key").beginArray();
  for (const SettledKey& entry : view.key)
    json.beginObject()
        .key("settlement")
        .value(entry.settlement)
        .key("words")
        .value(entry.words)
        .endObject();
  json.endArray().endObject();
  return json.line();
}
