// The page's operations as plain C functions for its JavaScript: arguments
// as pointers and lengths into the module's memory, each result a Reply that
// the caller reads with the reply_ functions and then frees.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "merge/merge_model.h"
#include "web/merge_view.h"
#include "web/page_api.h"

namespace {

// A part of a reply: the field of the script's result it fills, and bytes
// that point into the result the reply owns, so that nothing is copied. A
// field may come more than once (a file's name and bytes, per file), or not
// at all where the result has nothing for it.
struct Part {
  const char* field;  // ASCII, NUL-terminated
  const void* data;
  std::size_t size;
};

struct Reply {
  int status = 0;
  Inspection inspection;
  CutRun cut;
  MergeResult merge;
  Conversion conversion;
  std::string view;
  std::string number;
  std::string plan;
  std::vector<Part> parts;

  void add(const char* field, const std::string& text) {
    parts.push_back({field, text.data(), text.size()});
  }
  void add(const char* field, const std::vector<unsigned char>& bytes) {
    parts.push_back({field, bytes.data(), bytes.size()});
  }
};

// The dumps of a merge, given one at a time.
struct MergeRequest {
  std::vector<Dump> dumps;
};

// Each merge the page shows, by its number, until the page lets it go: a
// language switch renders it again and never merges again.
std::map<int, MergeReport> keptMerges;
int lastMerge = 0;

// The fields of a merge's words: report; error when d88merge prints one;
// view, the page's view of it (web/merge_view.h); in `language`.
void addMergeWords(Reply* reply, Language language) {
  reply->status = reply->merge.status;
  reply->view = mergeViewJson(mergeView(reply->merge.model, language));
  reply->add("report", reply->merge.report);
  if (!reply->merge.error.empty()) reply->add("error", reply->merge.error);
  reply->add("view", reply->view);
}

}  // namespace

extern "C" {

// Fields: json, text and, with `view`, view; the text and the view in the
// language of the tag `lang` ("en", "ja"). For a file of another format that
// cannot be read, error (d88info's standard error) in place of the view.
// `merged`: the number of the kept merge whose file this is, or 0; its view
// then tells the sectors that merge settled on a tie.
Reply* d88_inspect(const char* name, std::size_t nameLength, const unsigned char* data,
                   std::size_t size, int tracks, int map, int view, const char* lang,
                   std::size_t langLength, int merged) {
  auto* reply = new Reply;
  ContestedSectors contested;
  const auto kept = keptMerges.find(merged);
  if (kept != keptMerges.end())
    for (const MergeImageView& image : mergeView(kept->second, Language::English).images)
      for (const SettledCell& cell : image.cells)
        if (std::string_view(cell.settlement) == "contested")
          contested.emplace(image.index, cell.track, cell.r);
  reply->inspection =
      inspect(std::string(name, nameLength), data, size, ReportScope{tracks != 0, map != 0},
              languageOfTag(std::string_view(lang, langLength)), view != 0, contested);
  reply->add("json", reply->inspection.json);
  reply->add("text", reply->inspection.text);
  if (!reply->inspection.error.empty()) {
    reply->add("error", reply->inspection.error);
    return reply;
  }
  if (view != 0) reply->add("view", reply->inspection.view);
  return reply;
}

// Fields: stdout, stderr, then file_name and file_bytes for each file; the
// file's name tells a raw image.
Reply* d88_cut(const char* name, std::size_t nameLength, const unsigned char* data,
               std::size_t size) {
  auto* reply = new Reply;
  reply->cut = cut(std::string(name, nameLength), data, size);
  reply->status = reply->cut.status;
  reply->add("stdout", reply->cut.out);
  reply->add("stderr", reply->cut.err);
  for (const MemoryFile& file : reply->cut.files) {
    reply->add("file_name", file.name);
    reply->add("file_bytes", file.bytes);
  }
  return reply;
}

MergeRequest* d88_merge_request() { return new MergeRequest; }

// The next dump, in merge order; its name and bytes stay where they are
// until the merge has run.
void d88_merge_add(MergeRequest* request, const char* name, std::size_t nameLength,
                   const unsigned char* data, std::size_t size) {
  request->dumps.push_back({std::string(name, nameLength), data, size});
}

// Merges the request's dumps into `out`, frees the request and keeps the
// merge. Fields: merge, its number for d88_merge_words and d88_merge_forget;
// the fields of addMergeWords in the language of the tag `lang`; bytes when
// it writes the file.
Reply* d88_merge(MergeRequest* request, const char* out, std::size_t outLength, const char* lang,
                 std::size_t langLength) {
  auto* reply = new Reply;
  const Language language = languageOfTag(std::string_view(lang, langLength));
  reply->merge = merge(request->dumps, std::string(out, outLength), language);
  delete request;
  keptMerges[++lastMerge] = reply->merge.model;
  reply->number = std::to_string(lastMerge);
  reply->add("merge", reply->number);
  addMergeWords(reply, language);
  if (reply->merge.written) reply->add("bytes", reply->merge.bytes);
  return reply;
}

// What d88merge would do with the request's dumps, in the order loaded
// (mergePlanJson); frees the request. Field: plan.
Reply* d88_merge_plan(MergeRequest* request) {
  auto* reply = new Reply;
  reply->plan = mergePlanJson(request->dumps);
  delete request;
  reply->add("plan", reply->plan);
  return reply;
}

// The words of kept merge `number` in the language of the tag `lang`: the
// fields of addMergeWords. None for a merge let go.
Reply* d88_merge_words(int number, const char* lang, std::size_t langLength) {
  auto* reply = new Reply;
  const auto kept = keptMerges.find(number);
  if (kept == keptMerges.end()) return reply;
  const Language language = languageOfTag(std::string_view(lang, langLength));
  reply->merge.model = kept->second;
  renderMerge(reply->merge, language);
  reply->merge.status = kept->second.status();
  addMergeWords(reply, language);
  return reply;
}

// Lets kept merge `number` go.
void d88_merge_forget(int number) { keptMerges.erase(number); }

// d88merge -o OUT NAME with OUT in `format` (0 D88, 1 HFE, 2 IMD, 3 raw),
// an HFE with --rpm 360 and --double-step when `rpm360` and `doubleStep`.
// Fields: name, the name OUT is written under; error when d88merge prints
// one, in the language of the tag `lang`; bytes when it writes OUT.
Reply* d88_convert(const char* name, std::size_t nameLength, const unsigned char* data,
                   std::size_t size, const char* out, std::size_t outLength, const char* lang,
                   std::size_t langLength, int format, int rpm360, int doubleStep) {
  auto* reply = new Reply;
  WriteOptions options;
  constexpr OutFormat FORMATS[] = {OutFormat::D88, OutFormat::Hfe, OutFormat::Imd, OutFormat::Raw};
  options.format = format >= 0 && format < 4 ? FORMATS[format] : OutFormat::D88;
  options.hfe.rpm360 = rpm360 != 0;
  options.hfe.doubleStep = doubleStep != 0;
  reply->conversion =
      convert({std::string(name, nameLength), data, size}, std::string(out, outLength), options,
              languageOfTag(std::string_view(lang, langLength)));
  reply->add("name", reply->conversion.out);
  if (!reply->conversion.error.empty()) reply->add("error", reply->conversion.error);
  if (reply->conversion.written) reply->add("bytes", reply->conversion.bytes);
  return reply;
}

int d88_reply_status(const Reply* reply) { return reply->status; }
int d88_reply_parts(const Reply* reply) { return static_cast<int>(reply->parts.size()); }
const char* d88_reply_field(const Reply* reply, int part) {
  return reply->parts[static_cast<std::size_t>(part)].field;
}
const void* d88_reply_data(const Reply* reply, int part) {
  return reply->parts[static_cast<std::size_t>(part)].data;
}
std::size_t d88_reply_size(const Reply* reply, int part) {
  return reply->parts[static_cast<std::size_t>(part)].size;
}
void d88_reply_free(Reply* reply) { delete reply; }

}  // extern "C"
