// The walks of a file's tracks, each record read from the file once.
//
// A walk goes from a track's first record to the next by the data size, so
// where it goes from a position depends on that position alone: tracks that
// start at one position, or whose walks meet, walk the same records. Each
// record met is kept once, in a segment of records in walk order, and a
// search for sectors asks the segments instead of the file. What ends a
// search (a sector count of 0, a count that names the record's place in its
// walk, the end of the file) and where each ID first appears are answered
// from indexes of a long segment, so that a chain of many thousands of
// records shared by many tracks and images costs its length once, not once
// per track and sector. Every position read is known with its place in a
// segment, so a walk that meets another, at its start or anywhere inside it
// (a track that starts inside another record's data and reaches a chain a
// record or two later), goes on in that walk's records.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "d88/position_map.h"
#include "d88/positioned_file.h"
#include "d88/sector_record.h"

// The record a search found: where its data starts, its data size and flags.
struct FoundRecord {
  bool found = false;
  std::uint64_t dataPosition = 0;
  int dataSize = 0;
  SectorFlags flags;
};

class RecordWalks {
 public:
  // C, H, R and N as one number, C and H first, so that the IDs of one
  // cylinder and head lie together in an index.
  static std::uint32_t idKey(int c, int h, int r, int n) {
    return static_cast<std::uint32_t>(c) << 24 | static_cast<std::uint32_t>(h) << 16 |
           static_cast<std::uint32_t>(r) << 8 | static_cast<std::uint32_t>(n);
  }

  // Forgets every record, for a file opened anew.
  void clear();
  // Forgets the records before `position`: no walk that starts at or after
  // it can reach them, since a walk only goes forward.
  void forgetBefore(std::uint64_t position);

  // For each of `count` keys, the first record of the walk from `start`
  // with that C, H, R and N, as readSector searches: a record whose sector
  // count is 0 ends the search before it is looked at, and the walk ends
  // after the record whose count names its place, or at the end of `file`.
  // All the keys must share C and H.
  void find(PositionedFile& file, std::uint64_t start, const std::uint32_t* keys, std::size_t count,
            FoundRecord* found);
  // The number of records of the walk from `start` as a track's listing
  // walks it: on past a record whose sector count is 0, to the record whose
  // count names its place, or to the end of `file`.
  std::uint64_t walkLength(PositionedFile& file, std::uint64_t start);
  // The records the segments hold, all together.
  std::size_t recordsKept() const;

 private:
  struct Record {
    std::uint64_t position;
    std::uint32_t key;
    std::uint16_t count;
    std::uint16_t dataSize;
    unsigned char density, deleted, status;
  };
  enum class End { Open, FileEnd, Joined };
  // The first `length` records of a segment, indexed.
  struct Index {
    std::size_t length = 0;
    // (key << 32 | place) for each record, ascending, once a search asks
    // for a key that no earlier one missed.
    std::vector<std::uint64_t> byKey;
    // Places by count - 1 - place, from the lowest value: a walk that
    // reaches place p at depth d ends at the first place q >= p whose value
    // is d - p.
    std::int64_t lowestValue = 0;
    std::vector<std::uint32_t> valueStarts;
    std::vector<std::uint32_t> byValue;
  };
  // No record with `key` at the places [from, upTo), as a search found.
  struct KeyMiss {
    std::uint32_t key;
    std::size_t from, upTo;
  };
  struct Segment {
    std::uint64_t first = 0;  // where the walk starts
    std::vector<Record> records;
    std::vector<std::uint32_t> zeros;  // places whose sector count is 0
    std::uint64_t next = 0;            // where the walk goes after the last record
    End end = End::Open;
    std::size_t joinSegment = 0, joinPlace = 0;  // with End::Joined
    Index index;
    bool keysIndexed = false;     // index.byKey is built
    std::vector<KeyMiss> misses;  // of searches one by one, a few
  };
  struct Place {
    std::size_t segment, place;
  };

  Place locate(std::uint64_t start);
  // Where a segment other than `except` holds a record at `position`.
  bool known(std::uint64_t position, std::size_t except, Place& place) const;
  Place newSegment(std::uint64_t start);
  // Reads on where the walk of segment `id` stopped: one or more records,
  // until the block read ends; false when none follows (the file ends, or
  // the walk joins another segment where it meets a known position).
  bool extend(PositionedFile& file, std::size_t id);
  void append(const PositionedFile& file, std::size_t id, const unsigned char* header,
              std::uint64_t position);
  static void indexWhenDue(Segment& segment);
  static void buildIndex(Segment& segment);
  static void buildKeyIndex(Segment& segment);
  // Whether an earlier search found no `key` at the places [from, upTo).
  static bool knownMissing(const Segment& segment, std::uint32_t key, std::size_t from,
                           std::size_t upTo);
  // Where the walk that is at depth `depth` at place `from` of an indexed
  // segment ends within the index: the place, and whether it ends before
  // that record is looked at; false when it goes on past the index.
  static bool indexedEnd(const Segment& segment, std::size_t from, std::int64_t depth,
                         std::size_t& end, bool& before, bool zerosEnd = true);
  static std::size_t indexedFirst(const Segment& segment, std::uint32_t key, std::size_t from);
  static bool anyWithCylinderHead(const Segment& segment, std::uint32_t key, std::size_t from);

  std::vector<Segment> segments_;
  std::vector<std::size_t> live_;                          // segments not forgotten
  std::unordered_map<std::uint64_t, std::size_t> starts_;  // first position -> live segment
  std::uint64_t reserved_ = 0;  // the room of every live segment's records
  PositionMap positions_;       // the pages each live segment holds records in
};
