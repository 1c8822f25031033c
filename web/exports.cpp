// The page's operations as plain C functions for its JavaScript: arguments
// as pointers and lengths into the module's memory, each result a Reply that
// the caller reads with the reply_ functions and then frees.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "web/page_api.h"

namespace {

// A result and views of its parts, in an order each operation documents;
// the parts point into the result the reply owns, so nothing is copied.
struct Reply {
  int status = 0;
  Inspection inspection;
  CutRun cut;
  MergeResult merge;
  std::vector<std::pair<const void*, std::size_t>> parts;

  void add(const std::string& text) { parts.emplace_back(text.data(), text.size()); }
  void add(const std::vector<unsigned char>& bytes) {
    parts.emplace_back(bytes.data(), bytes.size());
  }
};

}  // namespace

extern "C" {

// Parts: the JSON line, the text report in the language of tag `lang`
// ("en", "ja").
Reply* d88_inspect(const char* name, std::size_t nameLength, const unsigned char* data,
                   std::size_t size, int tracks, int map, const char* lang,
                   std::size_t langLength) {
  auto* reply = new Reply;
  reply->inspection =
      inspect(std::string(name, nameLength), data, size, ReportScope{tracks != 0, map != 0},
              languageOfTag(std::string_view(lang, langLength)));
  reply->add(reply->inspection.json);
  reply->add(reply->inspection.text);
  return reply;
}

// Parts: standard output, standard error, then a name and its bytes per file.
Reply* d88_cut(const unsigned char* data, std::size_t size) {
  auto* reply = new Reply;
  reply->cut = cut(data, size);
  reply->status = reply->cut.status;
  reply->add(reply->cut.out);
  reply->add(reply->cut.err);
  for (const MemoryFile& file : reply->cut.files) {
    reply->add(file.name);
    reply->add(file.bytes);
  }
  return reply;
}

// `table` holds four words per dump: its name's address and length, its
// bytes' address and length. Parts: the report, the error (empty for none),
// the merged bytes, and "1" when they were written; the report and the error
// in the language of tag `lang`.
Reply* d88_merge(const std::uint32_t* table, int count, const char* out, std::size_t outLength,
                 const char* lang, std::size_t langLength) {
  std::vector<Dump> dumps;
  for (int k = 0; k < count; ++k) {
    const std::uint32_t* row = table + 4 * k;
    dumps.push_back({std::string(reinterpret_cast<const char*>(row[0]), row[1]),
                     reinterpret_cast<const unsigned char*>(row[2]), row[3]});
  }
  static const std::string WRITTEN = "1";
  static const std::string NOT_WRITTEN;
  auto* reply = new Reply;
  reply->merge =
      merge(dumps, std::string(out, outLength), languageOfTag(std::string_view(lang, langLength)));
  reply->status = reply->merge.status;
  reply->add(reply->merge.report);
  reply->add(reply->merge.error);
  reply->add(reply->merge.bytes);
  reply->add(reply->merge.written ? WRITTEN : NOT_WRITTEN);
  return reply;
}

int d88_reply_status(const Reply* reply) { return reply->status; }
int d88_reply_parts(const Reply* reply) { return static_cast<int>(reply->parts.size()); }
const void* d88_reply_data(const Reply* reply, int part) {
  return reply->parts[static_cast<std::size_t>(part)].first;
}
std::size_t d88_reply_size(const Reply* reply, int part) {
  return reply->parts[static_cast<std::size_t>(part)].second;
}
void d88_reply_free(Reply* reply) { delete reply; }

}  // extern "C"
