// What the web page does with files in memory, through the same code as the
// tools: d88info's report, d88cut's output and d88merge's merge, byte for
// byte what each tool prints and writes for the same files.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "catalog/language.h"
#include "formats/disk_writer.h"
#include "merge/merge_model.h"
#include "report/report_model.h"
#include "web/memory_output.h"
#include "web/report_view.h"

struct Inspection {
  std::string json;  // the d88info --json line for the file, with its line feed
  std::string text;  // what d88info prints for it alone on standard output
  // What it prints on standard error for a file of another format that
  // cannot be read (and nothing else then); empty otherwise.
  std::string error;
  std::string view;  // the page's view of the report (web/view_json.h), when asked
};

// d88info [--json] [--tracks] [--map] NAME, with `scope` for the options,
// NAME of any format the tools read;
// the text in `language`, the JSON the same in every language. With `view`,
// also the page's view of the whole report, tracks and map, in `language`.
// `contested`: the sectors a merge of the file settled on a tie, which
// the view tells.
Inspection inspect(const std::string& name, const unsigned char* data, std::size_t size,
                   const ReportScope& scope, Language language, bool view = false,
                   const ContestedSectors& contested = {});

struct CutRun {
  std::string out;  // d88cut's standard output bytes
  std::string err;  // its standard error bytes
  int status = 0;
  std::vector<MemoryFile> files;  // what it leaves in an empty folder
};

// d88cut NAME, run in an empty folder.
CutRun cut(const std::string& name, const unsigned char* data, std::size_t size);

struct Dump {
  std::string name;
  const unsigned char* data;
  std::size_t size;
};

struct MergeResult {
  MergeReport model;  // what the report and the view render
  int status = 0;
  std::string report;  // d88merge's standard output
  std::string error;   // its standard error; empty when it prints none
  bool written = false;
  std::vector<unsigned char> bytes;  // the merged file, when written
};

// d88merge -o OUT NAME..., with `out` the name of the merged file; at
// least one dump, of any format. The report and the error are in
// `language`.
MergeResult merge(const std::vector<Dump>& dumps, const std::string& out, Language language);

// What d88merge would do with `dumps` (merge/merge_plan.h), as one JSON
// object with its line feed: {"groups": [{"disk", "dumps", "picked",
// "refusal"}], "other"}, the dumps by name, "picked" the first of "dumps"
// that merge together in that order, and "refusal" canMerge's first of
// all of "dumps" ({"kind", "dump", "other"}) or null. A dump that cannot be
// opened is in no group.
std::string mergePlanJson(const std::vector<Dump>& dumps);

// The report and the error of `run`'s model again, in `language`: what a
// language switch shows, with no second merge.
void renderMerge(MergeResult& run, Language language);
struct Conversion {
  std::string out;    // the name OUT is written under
  std::string error;  // d88merge's standard error; empty when it prints none
  bool written = false;
  std::vector<unsigned char> bytes;  // OUT, when written
};

// d88merge [--format FORMAT --rpm 360 --double-step] -o OUT NAME, as
// `write` says, with OUT named `out` in a folder of its own (never the
// dump). For a raw image OUT's extension becomes that of the disk's media
// type (.2d, .2dd, .2hd), as a user names it. The error is in `language`.
Conversion convert(const Dump& dump, const std::string& out, const WriteOptions& write,
                   Language language);
