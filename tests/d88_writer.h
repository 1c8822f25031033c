// A small D88 writer for fixtures: lays out images, tracks and sector
// records, and lets any field be overridden to make broken ones.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace d88test {

using Bytes = std::vector<unsigned char>;

struct SectorLayout {
  int c = 0, h = 0, r = 1, n = 1;
  Bytes data;
  std::optional<int> count;     // sector count field; by default the track's number of records
  std::optional<int> dataSize;  // data size field; by default data.size()
  int status = 0;               // the controller's status byte: 0 read normally
  int deleted = 0;              // 0x10 for a deleted-data mark
  int density = 0;              // 0x40 for single density
};

struct TrackLayout {
  std::vector<SectorLayout> sectors;
};

struct ImageLayout {
  std::string name;  // raw bytes; 16 of them fill the field with no NUL
  int mediaType = 0;
  int writeProtect = 0;                       // 0x10 for a write-protected disk
  std::map<int, TrackLayout> tracks;          // by track index, stored in index order
  std::optional<std::uint32_t> diskSize;      // by default the image's length
  std::map<int, std::uint32_t> trackOffsets;  // by default where each track is stored
};

// The bytes of one image, and of a file of images back to back.
Bytes buildImage(const ImageLayout& image);
Bytes buildFile(const std::vector<ImageLayout>& images);

// The made-up contents of sector r of a track on a disk made with `seed`.
// Its first bytes are the track, r and seed, so that every sector differs.
Bytes sectorPattern(int track, int r, int seed, int length = 256);

// A 2D disk: 40 cylinders, 2 heads, sectors 1 to 16 of 256 bytes on every
// track, filled with sectorPattern(track, r, identificationByte); the first
// byte of track 0, sector 16 is `identificationByte`.
ImageLayout standardDisk(unsigned char identificationByte, const std::string& name = "");
inline constexpr int STANDARD_TRACKS = 80;
inline constexpr int STANDARD_SECTORS = 16;

// The sector of a track with record number r, or nullptr.
SectorLayout* findSector(ImageLayout& image, int track, int r);
const SectorLayout* findSector(const ImageLayout& image, int track, int r);

// Takes the record with number r out of a track.
void removeSector(ImageLayout& image, int track, int r);

// The bytes a run of `length` bytes from sector r of `track` holds on an
// image of 256-byte sectors numbered 1 to 16; it stops at the first sector
// that is missing or too short for its chunk.
Bytes runContents(const ImageLayout& image, int track, int r, int length);

// `images` images whose 164 tracks all start at one chain of `records`
// sector records of no data at the end of the file: each header but the
// last holds no records of its own and, read as a record, leads a walk on
// into the next, and only the first record's sector count (2) is not 1, so
// that no count ends a walk. Every walk of every track runs to the end of
// the file: a file that costs much to read sector by sector.
Bytes chainFile(int images, int records);

// `images` images of `records` sector records each, of no ID that is asked
// for and counts that end nothing, whose walks run on through the headers
// of the images after them to the end of the file: one chain. Each record's
// 24 data bytes begin with a header of its own (data size 8) that leads to
// the next record. Track t of an image starts at the header inside the data
// of its record k = t * (records - 1) / 164 when `entered` (its walk meets
// the chain at record k + 1, inside the walks before it), and otherwise at
// record k + 1 itself: the same walks, met at their starts.
Bytes midWalkFile(int images, int records, bool entered);

bool writeFile(const std::string& path, const Bytes& bytes);

}  // namespace d88test
