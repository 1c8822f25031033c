// The walks of a file's tracks, each record read from the file once.
//
// A walk goes from a track's first record to the next by the data size, so
// where it goes from a position depends on that position alone: tracks that
// start at one position, or whose walks meet, walk the same records. Each
// record met is kept once, in a segment of records in walk order, and a
// search for a sector asks the segments instead of the file. What ends a
// search (a sector count of 0, a count that names the record's place in its
// walk, the end of the file) is answered from indexes of a long segment, so
// that a chain of many thousands of records shared by many tracks and images
// costs its length once, not once per track.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "d88/positioned_file.h"
#include "d88/sector_record.h"

// The record a search found: where its data starts, its data size and flags.
struct FoundRecord {
  std::uint64_t dataPosition = 0;
  int dataSize = 0;
  SectorFlags flags;
};

class RecordWalks {
 public:
  // C, H, R and N as one number, as a search asks for them.
  static std::uint32_t idKey(int c, int h, int r, int n) {
    return static_cast<std::uint32_t>(c) | static_cast<std::uint32_t>(h) << 8 |
           static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(n) << 24;
  }

  // Forgets every record, for a file opened anew.
  void clear();
  // Forgets the records before `position`: no walk that starts at or after
  // it can reach them, since a walk only goes forward.
  void forgetBefore(std::uint64_t position);

  // The first record of the walk from `start` whose C, H, R and N make
  // `key`, as readSector searches: a record whose sector count is 0 ends the
  // search before it is looked at, and the walk ends after the record whose
  // count names its place, or at the end of `file`. False when none is found.
  bool find(PositionedFile& file, std::uint64_t start, std::uint32_t key, FoundRecord& found);

 private:
  struct Record {
    std::uint64_t position;
    std::uint32_t key;
    std::uint16_t count;
    std::uint16_t dataSize;
    unsigned char density, deleted, status;
  };
  enum class End { Open, FileEnd, Joined };
  // Where the next search of a segment's long run of records looks first.
  struct Index {
    std::size_t length = 0;  // the records it covers, from the first
    std::vector<std::uint32_t> zeros;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> byKey;
    // Records by count - 1 - place, from the lowest value: a walk that
    // reaches place p at depth d ends at the first place q >= p whose value
    // is d - p.
    std::int64_t lowestValue = 0;
    std::vector<std::uint32_t> valueStarts;
    std::vector<std::uint32_t> byValue;
  };
  struct Segment {
    std::uint64_t first = 0;  // where the walk starts
    std::vector<Record> records;
    std::uint64_t next = 0;  // where the walk goes after the last record
    End end = End::Open;
    std::size_t joinSegment = 0, joinPlace = 0;  // with End::Joined
    bool live = true;
    Index index;
  };
  struct Place {
    std::size_t segment, place;
  };
  // A search's stop within a segment: the place and whether it found.
  struct Stop {
    std::size_t place;
    bool found;
  };

  Place locate(std::uint64_t start);
  bool extend(PositionedFile& file, std::size_t segment);
  void buildIndex(Segment& segment);
  static bool searchIndex(const Segment& segment, std::size_t from, std::int64_t depth,
                          std::uint32_t key, Stop& stop);

  std::vector<Segment> segments_;
  std::vector<std::size_t> live_;                          // segments not forgotten
  std::unordered_map<std::uint64_t, std::size_t> starts_;  // first position -> segment
  std::unordered_map<std::uint64_t, Place> located_;       // since the last forgetBefore
};
