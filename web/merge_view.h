// d88merge's report as the page shows it: the merge's model rendered in the
// page's language, the text report's words set apart where the page marks
// them, and what the merged map says of each sector a merge settled, so
// that the page's script lays the merge out and decides nothing about it.
#pragma once

#include <string>
#include <vector>

#include "catalog/language.h"
#include "merge/merge_model.h"

// A piece of an image's summary line: plain words, or a count of one
// settlement ("2 recovered", "復元 2") with that settlement's name.
struct SummaryPart {
  std::string text;
  const char* settlement = nullptr;  // "recovered"; nullptr for plain words
  int count = 0;
};

// A cell of the merged image's map whose sector a merge settled: its
// track and R, how it was settled, the dump it was kept from, and the
// lines its details add.
struct SettledCell {
  int track = 0;
  int r = 0;
  const char* settlement = "clean";
  std::string kept;
  std::vector<std::string> lines;
};

struct MergeImageView {
  int index = 0;
  std::vector<SummaryPart> summary;  // the summary line, with its line feed
  std::vector<std::string> lines;    // its report lines, each with its line feed
  std::string verdict;               // the verdict line, indented, with its line feed
  std::vector<SettledCell> cells;    // in track order, then R
};

// The key of the settled cells' marks: a settlement and what it says.
struct SettledKey {
  const char* settlement;
  std::string words;
};

struct MergeView {
  int status = 0;
  std::string error;  // the message d88merge prints, without "d88merge: "; empty for none
  std::vector<MergeImageView> images;
  std::string wrote;  // "wrote OUT\n"; empty when it is not written
  std::vector<SettledKey> key;
};

// The view of `report` in `language`, its paths as given. Its summaries,
// lines, verdicts and wrote line together are mergeText's bytes.
MergeView mergeView(const MergeReport& report, Language language);

// {status, error, images: [{index, summary: [{text, settlement, count}],
// lines, verdict, cells: [{track, r, settlement, kept, lines}]}], wrote,
// key: [{settlement, words}]}, with a line feed after it; error, wrote and
// a part's settlement null where there is none.
std::string mergeViewJson(const MergeView& view);
