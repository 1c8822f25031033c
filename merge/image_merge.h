// Merging image i of several dumps into one image.
#pragma once

#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

#include "d88/d88_reader.h"
#include "merge/track_merge.h"

// A record of the merged image that was not clean, for the report, or a
// run of them: `ranks` records of one C, H, R and N in a row, of the ranks
// from record.id.rank on, with the same outcome in every dump, kept once so
// that a long track of alike records costs no more than one. Or a track
// that starts where the earlier track `sameAs` starts in every dump, whose
// records are that track's, said once.
struct ReportedRecord {
  int track;
  MergedRecord record;  // unused with sameAs
  int sameAs = -1;
  int ranks = 1;

  int lastRank() const { return record.id.rank + ranks - 1; }
};

// Whether `next` is the record of the rank after `run`'s last, with the same
// outcome in every dump.
bool continuesRun(const ReportedRecord& run, const MergedRecord& next);

// How many good copies a dump and the first dump both hold of the same
// records, and how many of those have the same data.
struct Agreement {
  int agree = 0;
  int compared = 0;
};

// A track whose walk holds more records than a track of the merged image
// can: `records` past the MAX_TRACK_RECORDS kept, the most in any dump.
struct RecordsNotKept {
  int track;
  std::uint64_t records;
};

struct ImageMerge {
  std::vector<unsigned char> bytes;      // the merged image; empty when it cannot be written
  bool tooLarge = false;                 // beyond what the format's sizes can hold
  std::array<int, 5> counts = {};        // records by Settlement
  std::vector<ReportedRecord> notClean;  // in track order, then each track's order
  std::vector<Agreement> agreement;      // one per dump; the first dump's is empty
  std::vector<RecordsNotKept> notKept;   // in track order
  int unreadable = -1;                   // a dump whose image could not be selected: no merge

  // The records of the merged image.
  int sectors() const { return std::accumulate(counts.begin(), counts.end(), 0); }
};

// Merges image `index` of every dump, track by track, selecting it in each.
ImageMerge mergeImage(std::vector<D88Reader>& dumps, int index);
