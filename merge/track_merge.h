// Merging one track of several dumps of a disk, record by record.
#pragma once

#include <vector>

#include "d88/sector_record.h"

// A record of a track is known by its C, H, R, N and its rank among the
// earlier records of the track with those four values.
struct RecordId {
  int c, h, r, n;
  int rank;
};

// What one dump holds of a record.
struct CopyState {
  enum Kind {
    Missing,    // no record of that identity, or no such track
    Good,       // read normally, and all 128 << N data bytes there
    ReadError,  // the controller's status says the drive could not read it
    Short,      // read normally, but not 128 << N data bytes
  };
  Kind kind = Missing;
  int status = 0;  // ReadError: the status byte
  int got = 0;     // Short: the data bytes the record holds
  int group = -1;  // Good: which of the distinct datas, numbered in dump order
};

// How a record of the merged image was settled from the dumps' copies.
enum class Settlement {
  Clean,       // the first dump's copy is good and every good copy agrees
  Recovered,   // the first dump has no good copy, and the good copies agree
  Voted,       // the good copies differ; one data is held by the most
  Contested,   // the good copies differ, with a tie at the top
  Unresolved,  // no good copy at all
};

struct MergedRecord {
  RecordId id;
  Settlement settlement;
  int kept;                       // the dump whose copy was kept
  std::vector<CopyState> copies;  // one per dump
};

struct TrackMerge {
  // The merged track, at most MAX_TRACK_RECORDS: the kept copies, which
  // point into the dumps' records given to mergeTrack.
  std::vector<const StoredSector*> records;
  std::vector<MergedRecord> outcomes;  // what became of each of them
};

// Merges one track, given the records each dump holds of it in stored order
// (none for a dump without that track). The merged track takes its order
// from the dump with the most good copies, the earliest on a tie, and fits
// every other record in after the record before it in its own track and
// after the record of its C, H, R and N one rank lower, whichever is later.
TrackMerge mergeTrack(const std::vector<std::vector<StoredSector>>& dumps);
