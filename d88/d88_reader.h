// Sector-level access to the images of one D88 file.
//
// The reader finds the images of a file when it opens it, loads the header
// of one image at a time, and reads sectors of the selected image by their
// C, H, R and N: alone, as runs across tracks, or as a listing of a track.
// It never prints; every operation reports through its result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d88/d88_format.h"
#include "d88/positioned_file.h"
#include "d88/record_walks.h"
#include "d88/sector_record.h"

// Where a sector lies: its track index and the C, H and R its header carries.
struct SectorAddress {
  int track, c, h, r;
};

class D88Reader {
 public:
  // With a path: opens the file and finds its images; false only when the
  // file cannot be opened (a directory included), and then openReason()
  // says why, in the catalog's English. With nullptr: closes the file and
  // returns true.
  bool open(const char* path);
  const std::string& openReason() const { return openReason_; }
  // Opens `size` bytes at `data` as a D88 file; they must outlive the reader's
  // use of them.
  void openMemory(const unsigned char* data, std::size_t size);

  int imageCount() const { return imageCount_; }
  // The open file's length in bytes.
  std::uint64_t fileSize() const { return file_.size(); }
  // Copies up to `length` bytes of the open file that start at `position`,
  // and returns how many arrived.
  std::size_t readFileAt(std::uint64_t position, unsigned char* dest, std::size_t length) {
    return file_.readAt(position, dest, length);
  }
  // File offset of image `index` as found by open(), or -1 out of range.
  std::int32_t imageOffset(int index) const;

  // Loads the header of image `index`. On failure the selection is cleared,
  // and every sector read fails until the next successful selection.
  bool selectImage(int index);

  // The sector numbers a track runs from and to, for readSectors.
  void setSectorRange(int first, int last);

  // Copies the data of one sector, at most maxLength bytes, into dest and
  // returns the number of bytes delivered; 0 when the sector is not there.
  // The first record of the track with that C, H, R and N is the sector;
  // when `flags` is given and a record was found, it gets that record's
  // flags. A record whose sector count is 0 ends the search before it is
  // looked at, where readTrack and listSectorIds walk on past it: files cut
  // from such tracks, the peers that read them and the merge rely on each.
  int readSector(int track, int c, int h, int r, int n, unsigned char* dest, int maxLength,
                 SectorFlags* flags = nullptr);

  // What readSector gives for each R from firstR to lastR of a track, with
  // the same C, H and N, and at most maxLength bytes: every sector found in
  // one walk of the track. The data go through a buffer of the reader's.
  struct SectorRead {
    bool found = false;  // a record was found (its size and flags are those below)
    int got = 0;         // the bytes readSector would deliver
    int dataSize = 0;    // the data bytes the record found says it holds
    SectorFlags flags;
  };
  void readTrackSectors(int track, int c, int h, int firstR, int lastR, int n, int maxLength,
                        std::vector<SectorRead>& reads);

  // Reads `total` bytes from consecutive sectors, stepping from the last
  // sector of a track to the first of the next one (head 0, head 1, next
  // cylinder). Returns the bytes read in whole chunks: total on success,
  // 0 when even the first chunk failed or n is not a size code 0 to 23.
  // When `chunkFlags` is given, it gets the flags of the record of each
  // chunk read in full, in run order.
  int readSectors(int track, int c, int h, int r, int n, unsigned char* dest, int total,
                  std::vector<SectorFlags>* chunkFlags = nullptr);

  // The sector a run reads after `at`: the next R, or after the last sector
  // of a track the first one of the next track.
  SectorAddress nextInRun(const SectorAddress& at) const;

  // Writes C, H, R, N of each sector record of a track, in stored order, into
  // out; returns the number of bytes written, a multiple of 4. Unlike
  // readSector, this and readTrack walk on past a record whose sector count
  // is 0.
  int listSectorIds(int track, unsigned char* out, int outLength);

  // The records of a track in stored order, as listSectorIds walks them, at
  // most maxRecords of them, each with its header and data bytes.
  // They go into `records`, whose buffers are used again.
  void readTrack(int track, std::vector<StoredSector>& records, int maxRecords = MAX_TRACK_RECORDS);
  // How many records readTrack would walk with no limit, counted from the
  // walks the searches keep, so that a track of a long chain costs little.
  std::uint64_t trackRecords(int track);

  // Whether a track of the selected image can be read at all: its offset is
  // set and lies within the disk size.
  bool trackPresent(int track) const;
  // Where a track of the selected image starts, from the image's start; 0
  // when it is absent from the table.
  std::uint32_t trackOffset(int track) const {
    return track >= 0 && track < MAX_TRACKS ? trackOffsets_[track] : 0;
  }

  // The selected image's name (up to 16 bytes, cut at the first NUL), media
  // type byte (-1 when nothing is selected) and disk size field.
  std::string diskName() const { return diskName_; }
  int mediaType() const { return mediaType_; }
  std::uint32_t diskSize() const { return diskSize_; }
  // The selected image's write-protect byte (0 when nothing is selected).
  int writeProtect() const { return headerStart_[WRITE_PROTECT_OFFSET]; }
  // The selected image's header bytes in front of the disk size: name,
  // reserved bytes, write protection and media type (zero when nothing is
  // selected).
  const unsigned char* headerStart() const { return headerStart_; }

 private:
  bool readSectorHeader(std::uint64_t position, unsigned char* header);
  // Searches the selected image's track for R firstR ... lastR into found_;
  // false when no record can hold them.
  bool findSectors(int track, int c, int h, int firstR, int lastR, int n);
  int readFound(const FoundRecord& record, unsigned char* dest, int maxLength);
  void findImages();
  // Calls visit(header bytes, decoded header, data position) for each record of a track
  // in stored order, until it returns false, the record's count names its
  // position as the last, or the file ends.
  template <class Visit>
  void walkTrack(int track, Visit visit);
  void clearSelection();

  PositionedFile file_;
  RecordWalks walks_;  // readSector's searches
  std::vector<std::uint32_t> keys_;
  std::vector<FoundRecord> found_;
  std::vector<unsigned char> scratch_;
  std::string openReason_;
  int imageCount_ = 0;
  int firstSector_ = 1;
  int lastSector_ = 16;
  std::int32_t imageOffsets_[MAX_IMAGES] = {};
  std::uint32_t diskSize_ = 0;
  std::int32_t imageOffset_ = 0;
  std::uint32_t trackOffsets_[MAX_TRACKS] = {};
  int mediaType_ = -1;
  unsigned char headerStart_[DISK_SIZE_OFFSET] = {};
  char diskName_[DISK_NAME_LENGTH + 1] = {};
};
