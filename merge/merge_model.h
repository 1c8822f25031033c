// What d88merge makes of a list of dumps, as data: the text report,
// --json and the page are renderings of it, and decide nothing.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>
#include <string>
#include <vector>

#include "merge/image_merge.h"
#include "merge/merge_refusal.h"
#include "report/report_model.h"

// The records one line of the text report tells: a run of records of one
// C, H, R and N with the same outcome in every dump, the ranks of the first
// to the last, or tracks in a row that each hold the records of the same
// earlier track.
struct ReportLine {
  std::size_t first;  // into MergedImage::notClean
  std::size_t count;
};

struct MergedImage {
  int index = 0;
  std::array<int, 5> counts = {};        // records by Settlement
  std::vector<ReportedRecord> notClean;  // in track order, then each track's order; runs once
  std::vector<ReportLine> lines;         // notClean joined as the text tells it
  std::vector<RecordsNotKept> notKept;   // tracks with more records than a track holds
  ImageReport cuts;                      // what d88cut would cut from the merged image

  int sectors() const { return std::accumulate(counts.begin(), counts.end(), 0); }
  // No record contested or unresolved.
  bool settled() const {
    return counts[static_cast<std::size_t>(Settlement::Contested)] == 0 &&
           counts[static_cast<std::size_t>(Settlement::Unresolved)] == 0;
  }
};

struct MergeReport {
  std::vector<std::string> dumps;   // as given, in merge order
  std::string out;                  // OUT as given; empty when none is
  std::vector<MergedImage> images;  // in file order; empty when refused
  bool refused = false;
  MergeRefusal refusal;  // with refused: the first refusal
  bool wrote = false;    // OUT is written

  bool settled() const {
    return std::all_of(images.begin(), images.end(),
                       [](const MergedImage& image) { return image.settled(); });
  }
  // Every image of the four disks whole after the merge.
  bool whole() const {
    return std::all_of(images.begin(), images.end(),
                       [](const MergedImage& image) { return image.cuts.cutsWhole(); });
  }
  // Every record of every dump's tracks in the merged image.
  bool allKept() const {
    return std::all_of(images.begin(), images.end(),
                       [](const MergedImage& image) { return image.notKept.empty(); });
  }
  int status() const { return !refused && settled() && whole() && allKept() ? 0 : 1; }
};
