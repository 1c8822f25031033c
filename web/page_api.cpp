/*
 * Runs the tools' work on bytes in memory and returns the results as strings and byte vectors.
 * Each operation opens its input with openDiskBytes, which leaves a reader for the images and a
 * DiskFile whose `failure` is empty on success, and goes on from the reader. Merging fills a
 * MergeReport first and renders text from it afterwards, so the words can be made again in another
 * language without the dumps. Conversion is a merge of a single dump whose bytes are then written
 * in the chosen format. No state is kept between calls.
 */
#include "web/page_api.h"

#include <memory>
#include <utility>

#include "catalog/catalog.h"
#include "catalog/system_words.h"
#include "d88/d88_reader.h"
#include "extract/image_loop.h"
#include "extract/staging_buffer.h"
#include "formats/disk_file.h"
#include "formats/raw/raw_layout.h"
#include "merge/dump_refusals.h"
#include "merge/merge_plan.h"
#include "merge/merge_run.h"
#include "merge/merge_text.h"
#include "report/build_report.h"
#include "report/json_report.h"
#include "report/json_writer.h"
#include "report/text_report.h"
#include "web/report_view.h"
#include "web/view_json.h"

Inspection inspect(const std::string& name, const unsigned char* data, std::size_t size,
                   const ReportScope& scope, Language language, bool view,
                   const ContestedSectors& contested) {
  D88Reader reader;
  DiskFile file;
  openDiskBytes(data, size, name, reader, file);
  Inspection inspection;
  if (!file.failure.empty()) {
    // As d88info says it of a file of another format that it cannot read.
    inspection.json = jsonError(name, fillIn("cannot open {0}: {1}", {name, file.failure}));
    // The JSON above keeps the English reason, while this message has both its wording and its
    // reason translated.
    inspection.error = "d88info: " +
                       fillIn(translate(language, "cannot open {0}: {1}"),
                              {name, reasonIn(language, file.failure)}) +
                       "\n";
    return inspection;
  }
  // One report for all three: the JSON and the text render only what
  // `scope` asks of it.
  FileReport report = reportFile(reader, view ? ReportScope{true, true} : scope);
  // reportFile is given only the reader, so what is known of the file's format is copied in here,
  // before the renderings below read it.
  report.format = file.format;
  report.formatLabel = file.label;
  report.formatRevolutions = file.revolutions;
  inspection.json = jsonReport(name, report, scope);
  inspection.text = textReport(report, scope, language);
  if (view) inspection.view = viewJson(reportView(name, report, language, contested));
  return inspection;
}

CutRun cut(const std::string& name, const unsigned char* data, std::size_t size) {
  D88Reader reader;
  DiskFile file;
  openDiskBytes(data, size, name, reader, file);
  // A run of its own: d88cut's buffer starts all zero.
  const auto buffer = std::make_unique<unsigned char[]>(STAGING_BUFFER_SIZE);
  MemoryOutput output;
  CutRun run;
  run.status = cutAllImages(reader, output, buffer.get());
  run.out = output.standardOutput();
  run.err = output.standardError();
  run.files = output.files();
  return run;
}

namespace {

std::string asGiven(const std::string& path) { return path; }

// The page's files have names alone, which tell them apart.
bool sameName(const std::string& one, const std::string& other) { return one == other; }

}  // namespace

// Sets exactly one of the two texts, the error for a refused merge or the report otherwise, and
// clears the other. It reads only the model, so a caller may fill in that alone; status and bytes
// are left as they are.
void renderMerge(MergeResult& run, Language language) {
  const MergeReport& report = run.model;
  run.error = report.refused ? errorLine(refusalText(report.refusal, language)) : "";
  run.report = report.refused ? "" : mergeText(report, language, asGiven);
}

MergeResult merge(const std::vector<Dump>& dumps, const std::string& out, Language language) {
  // Sized at once so that index k means the same dump in `dumps`, the names, the readers and the
  // files.
  std::vector<D88Reader> readers(dumps.size());
  std::vector<DiskFile> files(dumps.size());  // what a dump of another format reads as
  MergeReport report;
  // All names go in before any dump is opened, so even a merge refused at the first dump lists
  // every one.
  for (std::size_t k = 0; k < dumps.size(); ++k) report.dumps.push_back(dumps[k].name);
  report.out = out;
  // Stops at the first dump that cannot be opened: if the second of three fails, the third is not
  // tried and the refusal names the second.
  for (std::size_t k = 0; k < dumps.size() && !report.refused; ++k) {
    openDiskBytes(dumps[k].data, dumps[k].size, dumps[k].name, readers[k], files[k]);
    if (files[k].failure.empty()) continue;
    report.refused = true;
    report.refusal = refusalOf(RefusalKind::CannotOpen, dumps[k].name);
    report.refusal.reason = files[k].failure;
  }
  MergeResult run;
  // Appends, so the output may arrive in several pieces, in file order.
  const auto write = [&](const std::vector<unsigned char>& bytes) {
    run.bytes.insert(run.bytes.end(), bytes.begin(), bytes.end());
  };
  if (!report.refused) {
    // canMerge fills in the refusal itself when it says no, and mergeImages then does not run.
    if (!canMerge(report.dumps, readers, sameName, &out, nullptr, report.refusal))
      report.refused = true;
    else if (mergeImages(readers, write, report))
      report.wrote = true;
  }
  // The status has to be taken before the next line moves the report away; from there on only
  // run.model is valid to read.
  run.status = report.status();
  run.model = std::move(report);
  // Drops whatever was appended before a refusal, so a refused merge never hands back part of a
  // file.
  if (run.model.refused) run.bytes.clear();
  run.written = !run.model.refused;
  renderMerge(run, language);
  return run;
}

std::string mergePlanJson(const std::vector<Dump>& dumps) {
  std::vector<D88Reader> readers(dumps.size());
  std::vector<DiskFile> files(dumps.size());  // what a dump of another format reads as
  std::vector<std::string> names;
  names.reserve(dumps.size());
  for (std::size_t k = 0; k < dumps.size(); ++k) {
    names.push_back(dumps[k].name);
    // Opened into a local reader that is swapped in only on success. A dump that fails leaves a
    // fresh reader in its slot, and the indices still match the names.
    D88Reader reader;
    openDiskBytes(dumps[k].data, dumps[k].size, dumps[k].name, reader, files[k]);
    if (files[k].failure.empty()) std::swap(readers[k], reader);
  }
  const MergePlan plan = planMerges(names, readers, sameName);
  JsonWriter json;
  // Writes the first `count` of a list of dump indices as names: for indices 0, 2, 3 and a count
  // of 2, the names of dumps 0 and 2. Its parameter hides the outer `dumps`.
  const auto named = [&](const std::vector<std::size_t>& dumps, std::size_t count) {
    json.beginArray();
    for (std::size_t k = 0; k < count; ++k) json.value(names[dumps[k]]);
    json.endArray();
  };
  json.beginObject().key("groups").beginArray();
  for (const DumpGroup& group : plan.groups) {
    json.beginObject().key("disk").value(group.disk->displayName).key("dumps");
    named(group.dumps, group.dumps.size());
    json.key("picked");
    // The picked dumps are a prefix of the group's list, so a count is enough to tell them.
    named(group.dumps, group.picked);
    json.key("refusal");
    if (group.refused) {
      json.beginObject().key("kind").value(refusalKindName(group.refusal.kind));
      json.key("dump").value(group.refusal.name).key("other").value(group.refusal.other);
      json.endObject();
    } else {
      json.null();
    }
    json.endObject();
  }
  json.endArray().key("other");
  named(plan.other, plan.other.size());
  json.endObject();
  return json.line();
}

Conversion convert(const Dump& dump, const std::string& out, const WriteOptions& write,
                   Language language) {
  Conversion conversion;
  conversion.out = out;
  WriteOptions options = write;
  // A raw image is named by its disk's layout, as a user names it.
  if (options.format == OutFormat::Raw) {
    D88Reader reader;
    DiskFile file;
    openDiskBytes(dump.data, dump.size, dump.name, reader, file);
    // The first image's media type decides the layout. With no image, or a type without a raw
    // layout, the pointer is null and the name stays as given.
    const RawLayout* layout = reader.imageCount() > 0 && reader.selectImage(0)
                                  ? rawLayoutOfMedia(reader.mediaType())
                                  : nullptr;
    // Without a dot this is npos and substr keeps the whole name, so both "disk" and "disk.img"
    // become "disk" plus the layout's extension.
    const std::size_t dot = out.find_last_of('.');
    if (layout != nullptr) conversion.out = out.substr(0, dot) + layout->extension;
  }
  // Set only now, since the name may just have changed; the options are a copy, so the caller's
  // stay untouched.
  options.outName = conversion.out;
  options.comment = std::string("d88merge ") + D88CUT_VERSION;
  // OUT is a file of its own: it is never the dump, whatever its name.
  MergeResult run = merge({dump}, "", language);
  if (!run.written) {
    conversion.error = run.error;
    return conversion;
  }
  std::string reason;
  if (!writeDisk(run.bytes, options, language, conversion.bytes, reason)) {
    // As d88merge tells it: the reason in English, shown in `language`.
    std::string english;
    // Run again only for the English wording of the reason; its result is dropped because the
    // write has already failed.
    static_cast<void>(writeDisk(run.bytes, options, Language::English, conversion.bytes, english));
    // Clears anything the two failed writes may have left in the output.
    conversion.bytes.clear();
    MergeRefusal refusal = refusalOf(RefusalKind::CannotWrite, conversion.out);
    refusal.reason = english;
    refusal.shownReason = reason;
    conversion.error = errorLine(refusalText(refusal, language));
    return conversion;
  }
  // Set last, so each early return above leaves it false.
  conversion.written = true;
  return conversion;
}
