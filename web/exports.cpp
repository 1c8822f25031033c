// The page's operations as plain C functions for its JavaScript: arguments
// as pointers and lengths into the module's memory, each result a Reply that
// the caller reads with the reply_ functions and then frees.
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace

extern "C" {

// Fields: json, text and, with `view`, view; the text and the view in the
// language of the tag `lang` ("en", "ja").
Reply* d88_inspect(const char* name, std::size_t nameLength, const unsigned char* data,
                   std::size_t size, int tracks, int map, int view, const char* lang,
                   std::size_t langLength) {
  auto* reply = new Reply;
  reply->inspection =
      inspect(std::string(name, nameLength), data, size, ReportScope{tracks != 0, map != 0},
              languageOfTag(std::string_view(lang, langLength)), view != 0);
  reply->add("json", reply->inspection.json);
  reply->add("text", reply->inspection.text);
  if (view != 0) reply->add("view", reply->inspection.view);
  return reply;
}

// Fields: stdout, stderr, then file_name and file_bytes for each file.
Reply* d88_cut(const unsigned char* data, std::size_t size) {
  auto* reply = new Reply;
  reply->cut = cut(data, size);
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

// Merges the request's dumps into `out` and frees the request. Fields:
// report; error when d88merge prints one; bytes when it writes the file;
// the report and the error in the language of the tag `lang`.
Reply* d88_merge(MergeRequest* request, const char* out, std::size_t outLength, const char* lang,
                 std::size_t langLength) {
  auto* reply = new Reply;
  reply->merge = merge(request->dumps, std::string(out, outLength),
                       languageOfTag(std::string_view(lang, langLength)));
  delete request;
  reply->status = reply->merge.status;
  reply->add("report", reply->merge.report);
  if (!reply->merge.error.empty()) reply->add("error", reply->merge.error);
  if (reply->merge.written) reply->add("bytes", reply->merge.bytes);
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
