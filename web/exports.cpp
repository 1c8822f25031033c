// The page's operations as plain C functions for its JavaScript: arguments
// as pointers and lengths into the module's memory, each result a Reply that
// the caller reads with the reply_ functions and then frees.
#include <cstdint>
#include <string>
#include <vector>

#include "web/page_api.h"

namespace {

// A status and byte strings, in an order each operation documents.
struct Reply {
  int status = 0;
  std::vector<std::string> parts;
};

std::string bytesText(const std::vector<unsigned char>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

extern "C" {

// Parts: the JSON line, the text report.
Reply* d88_inspect(const char* name, std::size_t nameLength, const unsigned char* data,
                   std::size_t size, int tracks, int map) {
  const Inspection inspection =
      inspect(std::string(name, nameLength), data, size, ReportScope{tracks != 0, map != 0});
  return new Reply{0, {inspection.json, inspection.text}};
}

// Parts: standard output, standard error, then a name and its bytes per file.
Reply* d88_cut(const unsigned char* data, std::size_t size) {
  CutRun run = cut(data, size);
  auto* reply = new Reply{run.status, {std::move(run.out), std::move(run.err)}};
  for (const MemoryFile& file : run.files) {
    reply->parts.push_back(file.name);
    reply->parts.push_back(bytesText(file.bytes));
  }
  return reply;
}

// `table` holds four words per dump: its name's address and length, its
// bytes' address and length. Parts: the report, the error (empty for none),
// the merged bytes, and "1" when they were written.
Reply* d88_merge(const std::uint32_t* table, int count, const char* out, std::size_t outLength) {
  std::vector<Dump> dumps;
  for (int k = 0; k < count; ++k) {
    const std::uint32_t* row = table + 4 * k;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): addresses in the module's memory
    dumps.push_back({std::string(reinterpret_cast<const char*>(row[0]), row[1]),
                     reinterpret_cast<const unsigned char*>(row[2]), row[3]});
  }
  MergeRun run = merge(dumps, std::string(out, outLength));
  return new Reply{
      run.status,
      {std::move(run.report), std::move(run.error), bytesText(run.bytes), run.written ? "1" : ""}};
}

int d88_reply_status(const Reply* reply) { return reply->status; }
int d88_reply_parts(const Reply* reply) { return static_cast<int>(reply->parts.size()); }
const char* d88_reply_data(const Reply* reply, int part) {
  return reply->parts[static_cast<std::size_t>(part)].data();
}
std::size_t d88_reply_size(const Reply* reply, int part) {
  return reply->parts[static_cast<std::size_t>(part)].size();
}
void d88_reply_free(Reply* reply) { delete reply; }

}  // extern "C"
