#include "web/page_api.h"

#include <memory>

#include "d88/d88_reader.h"
#include "extract/image_loop.h"
#include "extract/staging_buffer.h"
#include "merge/dump_refusals.h"
#include "merge/merge_run.h"
#include "merge/merge_text.h"
#include "report/build_report.h"
#include "report/json_report.h"
#include "report/text_report.h"
#include "web/report_view.h"
#include "web/view_json.h"

Inspection inspect(const std::string& name, const unsigned char* data, std::size_t size,
                   const ReportScope& scope, Language language, bool view,
                   const ContestedSectors& contested) {
  D88Reader reader;
  reader.openMemory(data, size);
  // One report for all three: the JSON and the text render only what
  // `scope` asks of it.
  const FileReport report = reportFile(reader, view ? ReportScope{true, true} : scope);
  Inspection inspection;
  inspection.json = jsonReport(name, report, scope);
  inspection.text = textReport(report, scope, language);
  if (view) inspection.view = viewJson(reportView(name, report, language, contested));
  return inspection;
}

CutRun cut(const unsigned char* data, std::size_t size) {
  D88Reader reader;
  reader.openMemory(data, size);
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

}  // namespace

void renderMerge(MergeResult& run, Language language) {
  const MergeReport& report = run.model;
  run.error = report.refused ? errorLine(refusalText(report.refusal, language)) : "";
  run.report = report.refused ? "" : mergeText(report, language, asGiven);
}

MergeResult merge(const std::vector<Dump>& dumps, const std::string& out, Language language) {
  std::vector<D88Reader> readers(dumps.size());
  MergeReport report;
  for (std::size_t k = 0; k < dumps.size(); ++k) {
    readers[k].openMemory(dumps[k].data, dumps[k].size);
    report.dumps.push_back(dumps[k].name);
  }
  report.out = out;
  // The page's files have names alone, which tell them apart.
  const SameFileTest sameName = [](const std::string& one, const std::string& other) {
    return one == other;
  };
  MergeResult run;
  const auto write = [&](const std::vector<unsigned char>& bytes) {
    run.bytes.insert(run.bytes.end(), bytes.begin(), bytes.end());
  };
  if (!canMerge(report.dumps, readers, sameName, &out, nullptr, report.refusal))
    report.refused = true;
  else if (mergeImages(readers, write, report))
    report.wrote = true;
  run.status = report.status();
  run.model = std::move(report);
  if (run.model.refused) run.bytes.clear();
  run.written = !run.model.refused;
  renderMerge(run, language);
  return run;
}
