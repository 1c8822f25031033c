/*
 * Turns a finished MergeReport into one JSON object, or into an error object alone when the run
 * was refused. One JsonWriter is passed down from report to image to record to copy, and each
 * helper closes what it opens, so the order of calls is the nesting of the output. Dumps are held
 * as indexes in the records and written as names from report.dumps, which must keep the order the
 * dumps were merged in.
 */
#include "merge/merge_json.h"

#include "report/json_report.h"
#include "report/json_writer.h"

namespace {

// JSON is for scripts: its words are the same whatever the reader's language.
constexpr Language SCRIPT_LANGUAGE = Language::English;

// In the order of Settlement.
const char* const SETTLEMENT_NAMES[] = {"clean", "recovered", "voted", "contested", "unresolved"};

// The value indexes the table directly, as it does ImageMerge::counts, so a new Settlement needs
// its name at the same position.
const char* settlementName(Settlement settlement) {
  return SETTLEMENT_NAMES[static_cast<std::size_t>(settlement)];
}

void writeCopy(JsonWriter& json, const std::string& dump, const CopyState& copy) {
  json.beginObject().key("dump").value(dump);
  switch (copy.kind) {
    case CopyState::Good:
      // The group is a label, not the data itself: two good copies with equal numbers hold the
      // same data.
      json.key("state").value("good").key("data").value(copy.group);
      break;
    case CopyState::ReadError:
      json.key("state").value("read_error").key("status").value(copy.status);
      break;
    case CopyState::Short:
      json.key("state").value("short").key("bytes").value(copy.got);
      break;
    default:
      json.key("state").value("missing");
  }
  json.endObject();
}

void writeRecord(JsonWriter& json, const MergeReport& report, const ReportedRecord& reported) {
  const MergedRecord& record = reported.record;
  json.beginObject().key("track").value(reported.track);
  json.key("c").value(record.id.c).key("h").value(record.id.h);
  json.key("r").value(record.id.r).key("n").value(record.id.n);
  json.key("rank").value(record.id.rank);
  json.key("settlement").value(settlementName(record.settlement));
  json.key("kept").value(report.dumps[static_cast<std::size_t>(record.kept)]);
  json.key("copies").beginArray();
  for (std::size_t k = 0; k < record.copies.size(); ++k)
    writeCopy(json, report.dumps[k], record.copies[k]);
  json.endArray().endObject();
}

// The tracks whose records are an earlier one's, and the records tracks
// could not keep.
void writeTrackNotes(JsonWriter& json, const MergedImage& image) {
  // These tracks have no entry under "records", yet their records are in "counts": if track 3
  // repeats track 1, which has 2 voted records, "voted" gains 4 and "records" lists 2.
  json.key("repeated_tracks").beginArray();
  for (const ReportedRecord& reported : image.notClean) {
    if (reported.sameAs < 0) continue;
    json.beginObject().key("track").value(reported.track);
    json.key("same_as").value(reported.sameAs).endObject();
  }
  json.endArray().key("records_not_kept").beginArray();
  for (const RecordsNotKept& notKept : image.notKept) {
    json.beginObject().key("track").value(notKept.track);
    json.key("records").value(notKept.records).endObject();
  }
  json.endArray();
}

void writeImage(JsonWriter& json, const MergeReport& report, const MergedImage& image) {
  json.beginObject().key("index").value(image.index).key("sectors").value(image.sectors());
  json.key("counts").beginObject();
  for (std::size_t s = 0; s < image.counts.size(); ++s)
    json.key(SETTLEMENT_NAMES[s]).value(image.counts[s]);
  json.endObject();
  json.key("records").beginArray();
  // A run kept once is a record per rank here.
  for (const ReportedRecord& reported : image.notClean)
    for (int k = 0; k < reported.ranks && reported.sameAs < 0; ++k) {
      // The report is const, so each rank is written from a copy: a run from rank 2 with ranks 3
      // gives records of ranks 2, 3 and 4. An entry with sameAs set is skipped, as its record is
      // unused.
      ReportedRecord one = reported;
      one.record.id.rank += k;
      writeRecord(json, report, one);
    }
  json.endArray();
  writeTrackNotes(json, image);
  json.key("cuts");
  writeImageJson(json, image.cuts, {});
  json.endObject();
}

// The members a refusal of each kind is about, beside its kind and message.
void writeRefusalMembers(JsonWriter& json, const MergeRefusal& refusal) {
  // The kinds that return here have no dump and other dump to tell of; TooLarge, for one, carries
  // an empty name, which would come out as an empty "dump" below.
  switch (refusal.kind) {
    case RefusalKind::OutIsStandardOutput:
    case RefusalKind::OutIsADump:
      json.key("out").value(refusal.name);
      return;
    case RefusalKind::CannotWrite:
      json.key("out").value(refusal.name).key("reason").value(refusal.reason);
      return;
    case RefusalKind::CannotOpen:
      json.key("dump").value(refusal.name).key("reason").value(refusal.reason);
      return;
    case RefusalKind::TooLarge:
      json.key("image").value(refusal.image);
      return;
    default:
      break;
  }
  if (refusal.image >= 0) json.key("image").value(refusal.image);
  json.key("dump").value(refusal.name);
  if (!refusal.other.empty()) json.key("other").value(refusal.other);
  // The two counts change meaning with the kind. Here the first belongs to the dump named and the
  // second to the first dump: 3 images against 2 gives "images" 3 and "other_images" 2. For
  // SectorsDisagree they are records that agree and records compared.
  if (refusal.kind == RefusalKind::ImageCounts)
    json.key("images").value(refusal.count).key("other_images").value(refusal.otherCount);
  if (refusal.kind == RefusalKind::OtherDisk)
    json.key("disk").value(refusal.disk).key("other_disk").value(refusal.otherDisk);
  if (refusal.kind == RefusalKind::SectorsDisagree)
    json.key("agree").value(refusal.count).key("compared").value(refusal.otherCount);
}

std::string refusalJson(const MergeRefusal& refusal) {
  JsonWriter json;
  json.beginObject().key("error").beginObject().key("kind").value(refusalKindName(refusal.kind));
  writeRefusalMembers(json, refusal);
  json.key("message").value(refusalText(refusal, SCRIPT_LANGUAGE));
  json.endObject().endObject();
  return json.line();
}

}  // namespace

std::string mergeJson(const MergeReport& report) {
  if (report.refused) return refusalJson(report.refusal);
  JsonWriter json;
  json.beginObject().key("dumps").beginArray();
  for (const std::string& dump : report.dumps) json.value(dump);
  json.endArray().key("out");
  // With no OUT the member is still there, as null, so a script need not test for its presence.
  if (report.out.empty())
    json.null();
  else
    json.value(report.out);
  json.key("images").beginArray();
  for (const MergedImage& image : report.images) writeImage(json, report, image);
  json.endArray();
  json.key("settled").value(report.settled()).key("whole").value(report.whole());
  json.key("wrote").value(report.wrote).key("status").value(report.status());
  json.endObject();
  return json.line();
}
