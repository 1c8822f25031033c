// What d88info, d88merge and the page report about a D88 file, as data.
//
// The model is built once from the reader's reads and holds no text; the
// text report, --brief and JSON are renderings of it, so none of them
// decides anything of its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "d88/d88_format.h"
#include "d88/sector_record.h"
#include "extract/file_outcome.h"
#include "extract/recognition.h"

// What the extra parts of a report cover.
struct ReportScope {
  bool tracks = false;  // the records of every present track
  bool map = false;     // the sector map
};

// A sector of the map, as a read of C, H, R 1 ... 16, N 1 finds it.
enum class SectorState {
  Sector,     // a whole sector, read normally
  Short,      // fewer bytes than its nominal length
  ReadError,  // recorded with a read error
  None,       // no sector
};

struct MapCell {
  SectorState state = SectorState::None;
  int file = -1;          // the last file, in cut order, whose run read it in full
  int stop = -1;          // the last file whose run stopped here
  bool idSector = false;  // the identification sector, when it could be read
  // The record the map's walk of the track found for the cell, with the
  // track's C and H, the cell's R and N 1: the one a read of the sector
  // meets, so that what the cell says of it is what d88cut reads.
  struct Record {
    bool found = false;
    int dataSize = 0;
    SectorFlags flags;
  } record;
};

inline constexpr int MAP_SECTORS = LAST_SECTOR - FIRST_SECTOR + 1;

// A row of cells per track, tracks 0 to size() - 1: head 0 and head 1 of
// every cylinder from 0 to at least 39.
using SectorMap = std::vector<std::array<MapCell, MAP_SECTORS>>;

// The records of a present track, as the listing gives them. A track that
// starts where an earlier one does, or whose walk goes on past the most
// records a track can hold, lists none, so that a listing stays in
// proportion to its file.
struct TrackRecords {
  int track;
  std::vector<SectorHeader> records;  // in stored order
  int sameAs = -1;                    // the earlier track whose records these are
  bool tooMany = false;               // more than MAX_TRACK_RECORDS records
  // Per record, whether a vote of a flux image's revolutions made it good
  // where none read it whole; empty when none did.
  std::vector<bool> voted = {};

  bool isVoted(std::size_t record) const { return record < voted.size() && voted[record]; }
};

struct ImageReport {
  int index = 0;
  std::int32_t offset = 0;
  std::uint32_t diskSize = 0;
  std::uint64_t inFile = 0;  // how many of its diskSize bytes the file holds
  int media = 0;
  int writeProtect = 0;
  std::string name;                                                // up to the first NUL
  std::array<unsigned char, DISK_NAME_LENGTH + 1> nameField = {};  // header bytes 0 to 16
  Identification id = {0, 0, nullptr, false};
  std::vector<int> tracksPresent;    // ascending
  std::vector<FileOutcome> files;    // in cut order; empty when not recognised
  std::vector<TrackRecords> tracks;  // with ReportScope::tracks, one per present track
  SectorMap map;                     // with ReportScope::map

  // Whether every file d88cut would cut from it comes out whole: false only
  // for one of the four disks, with a file not cut whole from sectors read
  // normally.
  bool cutsWhole() const { return allWhole(files); }
};

struct FileReport {
  // For a file of another format than D88, read as a D88 image: its name in
  // JSON ("hfe", "imd", "raw", "scp") and what was read ("HFE v1", "SCP, 3
  // revolutions"); both empty for a D88 file.
  std::string format;
  std::string formatLabel;
  int formatRevolutions = 0;  // an SCP file's, worded by the text in its language
  std::vector<ImageReport> images;
  std::uint64_t trailingBytes = 0;  // after the end of the last image; the whole file without one
  // An image whose header could not be read again when it was selected (the
  // file changed or failed under the reader): the report stops before it.
  int unreadableImage = -1;
};
