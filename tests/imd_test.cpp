// IMD files: disks written and read back as the records they were, the
// bytes of the layout, every record type read, and what IMD cannot hold or
// a broken file refused with the place named.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "d88_writer.h"
#include "formats/imd/imd_reader.h"
#include "formats/imd/imd_writer.h"
#include "sector_disk_fixtures.h"

namespace {

using d88test::Bytes;
using d88test::diskOf;
using d88test::ImageLayout;
using d88test::recordsText;
using d88test::SectorLayout;
using d88test::sectorPattern;

// The tm fields count years from 1900 and months from zero, so these values mean 2 January 2027.
// WritesTheLayoutByteForByte expects that as 02/01/2027, day first.
std::tm fixedTime() {
  std::tm time{};
  time.tm_year = 2027 - 1900;
  time.tm_mon = 0;
  time.tm_mday = 2;
  time.tm_hour = 5;
  time.tm_min = 49;
  time.tm_sec = 27;
  return time;
}

// Writes with the fixed time, so equal disks give equal bytes. The check inside is an EXPECT
// because gtest's ASSERT macros return without a value and cannot stand in a function that returns
// one; after a failed write the caller still gets whatever `out` holds.
Bytes toImd(const SectorDisk& disk) {
  Bytes out;
  std::string reason;
  EXPECT_TRUE(writeImd(disk, "d88merge 1.1.0", fixedTime(), Language::English, out, reason))
      << reason;
  return out;
}

// A 2D disk of 41 cylinders with a track of each kind the format keeps.
ImageLayout mixedDisk() {
  ImageLayout image = d88test::standardDisk('A');
  // Tracks are indexed as cylinder * 2 + head, so 80 and 81 are the two heads of cylinder 40, the
  // 41st.
  for (int track = 80; track < 82; ++track)
    for (int r = 1; r <= 16; ++r)
      image.tracks[track].sectors.push_back(
          {40, track % 2, r, 1, sectorPattern(track, r, 1), {}, {}});
  auto& fm = image.tracks[2].sectors;  // FM, 26 sectors of 128 bytes
  fm.clear();
  for (int r = 1; r <= 26; ++r) {
    // Track 2 is cylinder 1, head 0, and N 0 means 128 bytes (128 << N). Density belongs to each
    // sector, so all 26 have to be marked 0x40 to make an FM track.
    SectorLayout sector{1, 0, r, 0, sectorPattern(2, r, 2, 128), {}, {}};
    sector.density = 0x40;
    fm.push_back(sector);
  }
  auto& large = image.tracks[3].sectors;  // 5 sectors of 1,024 bytes, numbered out of order
  large.clear();
  for (const int r : {1, 3, 5, 2, 4})
    large.push_back({1, 1, r, 3, sectorPattern(3, r, 3, 1024), {}, {}});
  auto& marked = image.tracks[4].sectors;
  // ReadsEveryRecordTypeAndMode pairs the same marks with record types: deleted 0x10 with status
  // 0x10 is type 3 or 4, status 0xB0 alone is 5 or 6, both marks together are 7 or 8, and 0xF0
  // without data is type 0.
  marked[2].deleted = 0x10;
  marked[2].status = 0x10;
  marked[4].status = 0xB0;
  marked[6].status = 0xF0;
  marked[6].data.clear();
  marked[8].deleted = 0x10;
  marked[8].status = 0xB0;
  marked[9].data.assign(256, 0xE5);  // compressed, and compressed with marks
  marked[10].data.assign(256, 0x00);
  marked[10].deleted = 0x10;
  marked[10].status = 0x10;
  // Track 5 is cylinder 2, so an ID of C 0x50 survives only if the file carries the sectors' own
  // cylinder numbers beside the track's.
  for (SectorLayout& sector : image.tracks[5].sectors) sector.c = 0x50;  // IDs not the track's
  image.tracks[6].sectors[3].h = 0;
  return image;
}

TEST(Imd, DisksReadBackAsTheRecordsTheyWere) {
  const struct {
    const char* name;
    ImageLayout image;
    // The layout has no field for the media type, so the reader has to work it out from the
    // tracks. The 41-cylinder disk must still come back as 0x00, not as the 0x10 of the
    // 80-cylinder one.
    int mediaType;
  } cases[] = {
      {"clean", d88test::standardDisk('B'), 0x00},
      {"FM, deleted, errors, sizes, maps, 41 cylinders", mixedDisk(), 0x00},
      {"2DD",
       [] {
         ImageLayout image = d88test::standardDisk('C');
         for (int track = 80; track < 160; ++track)
           for (int r = 1; r <= 16; ++r)
             image.tracks[track].sectors.push_back(
                 {track / 2, track % 2, r, 1, sectorPattern(track, r, 4), {}, {}});
         image.mediaType = 0x10;
         return image;
       }(),
       0x10},
      {"2HD",
       [] {
         ImageLayout image;
         image.mediaType = 0x20;
         // 154 tracks are 77 cylinders of two heads, each track with 8 sectors of N 3, 1,024
         // bytes.
         for (int track = 0; track < 154; ++track)
           for (int r = 1; r <= 8; ++r)
             image.tracks[track].sectors.push_back(
                 {track / 2, track % 2, r, 3, sectorPattern(track, r, 5, 1024), {}, {}});
         for (SectorLayout& sector : image.tracks[1].sectors) sector.density = 0x40;  // FM
         return image;
       }(),
       0x20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SectorDisk disk = diskOf(c.image);
    const Bytes imd = toImd(disk);
    SectorDisk back;
    std::string label;
    std::string reason;
    // These two are ASSERTs because the checks below would compare a disk that was never filled.
    ASSERT_TRUE(looksLikeImd(imd.data(), imd.size()));
    ASSERT_TRUE(readImd(imd.data(), imd.size(), back, label, reason)) << reason;
    // The label is the first line of the file up to its colon, without the date.
    EXPECT_EQ(label, "IMD 1.17");
    EXPECT_EQ(back.mediaType(), c.mediaType);
    EXPECT_EQ(recordsText(back), recordsText(disk));
  }
}

TEST(Imd, WritesTheLayoutByteForByte) {
  ImageLayout image;
  image.tracks[0].sectors = {{0, 0, 1, 0, Bytes(128, 0xE5), {}, {}},
                             {0, 0, 2, 0, sectorPattern(0, 2, 1, 128), {}, {}}};
  // Track 3 is cylinder 1, head 1. This sector's C 2 and the next one's H 0 differ from that,
  // which is what makes the writer add both maps.
  SectorLayout odd{2, 1, 7, 0, sectorPattern(3, 7, 1, 128), {}, {}};
  odd.density = 0x40;
  odd.deleted = 0x10;
  odd.status = 0xB0;
  SectorLayout unread{1, 0, 9, 0, {}, {}, {}};
  unread.density = 0x40;
  unread.status = 0xF0;
  image.tracks[3].sectors = {odd, unread};  // C and H maps, FM

  const std::string head = "IMD 1.17: 02/01/2027 05:49:27\r\nd88merge 1.1.0\x1A";
  Bytes expected(head.begin(), head.end());
  // Mode 5, cylinder 0, head 0, 2 sectors, size code 0, then the numbering 1, 2. The first sector
  // is all 0xE5, so it shrinks to type 2 and one byte; the second starts with type 1 and its 128
  // bytes follow.
  const Bytes track0 = {0x05, 0x00, 0x00, 0x02, 0x00, 0x01, 0x02, 0x02, 0xE5, 0x01};
  expected.insert(expected.end(), track0.begin(), track0.end());
  const Bytes second = sectorPattern(0, 2, 1, 128);
  expected.insert(expected.end(), second.begin(), second.end());
  // Tracks 1 and 2 are empty and leave no bytes, so track 3 comes next. Mode 2 is FM; head byte
  // 0xC1 is head 1 plus 0x80 for a cylinder map and 0x40 for a head map. After the numbering 7, 9
  // come the maps 2, 1 and 1, 0, then type 7: deleted data with an error.
  const Bytes track3 = {0x02, 0x01, 0xC1, 0x02, 0x00, 0x07, 0x09, 0x02, 0x01, 0x01, 0x00, 0x07};
  expected.insert(expected.end(), track3.begin(), track3.end());
  expected.insert(expected.end(), odd.data.begin(), odd.data.end());
  // The sector without data is its record type alone, with no byte after it.
  expected.push_back(0x00);
  EXPECT_EQ(toImd(diskOf(image)), expected);

  // Dated now without a time given.
  Bytes now;
  std::string reason;
  ASSERT_TRUE(writeImd(diskOf(image), "x", Language::English, now, reason));
  EXPECT_EQ(std::string(now.begin(), now.begin() + 10), "IMD 1.17: ");
  // The clock's value is unknown here, so only the length is checked: the signature line is 31
  // bytes with its CR LF, the comment "x" and its 0x1A are 2, and the tracks take as many bytes as
  // above.
  EXPECT_EQ(now.size(), expected.size() - head.size() + 31 + 2);
}

// An IMD file of a comment and the given track bytes.
Bytes imdFile(const Bytes& tracks) {
  // This header is 44 bytes long: 31 for the first line, 12 for the comment and 1 for the 0x1A.
  // Track bytes therefore start at offset 44, which a message in
  // BrokenFilesAreRefusedWithThePlaceNamed relies on.
  const std::string head = "IMD 1.18: 01/01/2000 00:00:00\r\nmade by hand\x1A";
  Bytes file(head.begin(), head.end());
  file.insert(file.end(), tracks.begin(), tracks.end());
  return file;
}

TEST(Imd, ReadsEveryRecordTypeAndMode) {
  // An empty track at 500 kbit/s, which says nothing of the disk; then
  // cylinder 2, head 1, sectors R 1-9 of 128 bytes, one of each type.
  Bytes track = {0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x02, 0x01, 0x09, 0x00,
                 1,    2,    3,    4,    5,    6,    7,    8,    9};
  for (int type = 0; type <= 8; ++type) {
    track.push_back(static_cast<unsigned char>(type));
    if (type == 0) continue;
    // Even types hold one fill byte for the whole sector, odd ones all 128. Type 4 adds a single
    // 0x44, type 3 adds 0x43 128 times.
    if (type % 2 == 0)
      track.push_back(static_cast<unsigned char>(0x40 + type));
    else
      track.insert(track.end(), 128, static_cast<unsigned char>(0x40 + type));
  }
  // Indexed by record type, which is also the sector's place in the track: R 1 has type 0 and R 9
  // has type 8.
  const struct {
    int dataSize, fill, deleted, status;
  } expected[] = {
      {0, 0, 0x00, 0xF0},      {128, 0x41, 0x00, 0x00}, {128, 0x42, 0x00, 0x00},
      {128, 0x43, 0x10, 0x10}, {128, 0x44, 0x10, 0x10}, {128, 0x45, 0x00, 0xB0},
      {128, 0x46, 0x00, 0xB0}, {128, 0x47, 0x10, 0xB0}, {128, 0x48, 0x10, 0xB0},
  };
  for (int mode = 0; mode <= 5; ++mode) {
    SCOPED_TRACE(mode);
    // Byte 5 is the mode of the second track, after the 5-byte header of the empty one, whose mode
    // stays 0.
    track[5] = static_cast<unsigned char>(mode);
    const Bytes file = imdFile(track);
    SectorDisk disk;
    std::string label;
    std::string reason;
    ASSERT_TRUE(readImd(file.data(), file.size(), disk, label, reason)) << reason;
    EXPECT_EQ(label, "IMD 1.18");
    // Only modes 0 and 3 on the track with sectors give 0x20. For the other modes this also shows
    // that the empty track's mode 0 was left out of the decision.
    EXPECT_EQ(disk.mediaType(), mode == 0 || mode == 3 ? 0x20 : 0x00);
    // Cylinder 2, head 1 is index 5, so the list has to reach to 6 entries.
    ASSERT_EQ(disk.tracks.size(), 6U);
    const auto& records = disk.tracks[5];
    ASSERT_EQ(records.size(), 9U);
    for (std::size_t i = 0; i < records.size(); ++i) {
      const SectorHeader f = records[i].fields();
      EXPECT_EQ(f.c, 2);
      EXPECT_EQ(f.h, 1);
      EXPECT_EQ(f.r, static_cast<int>(i) + 1);
      EXPECT_EQ(f.count, 9);
      EXPECT_EQ(f.flags.density, mode <= 2 ? 0x40 : 0x00);
      EXPECT_EQ(f.flags.deleted, expected[i].deleted) << i;
      EXPECT_EQ(f.flags.status, expected[i].status) << i;
      // The parentheses matter: Bytes(128, 0x41) is 128 bytes of 0x41, while braces would make a
      // list of two bytes.
      EXPECT_EQ(records[i].data, Bytes(static_cast<std::size_t>(expected[i].dataSize),
                                       static_cast<unsigned char>(expected[i].fill)))
          << i;
    }
  }
}

// The version may be any text that is not empty, such as "LibDsk 1.5.9", but a colon and a date
// with slashes and a four-digit year must follow on the same line, before any 0x1A. One-digit days
// and months pass, and the time may be missing.
TEST(Imd, KnownByItsSignatureVersionAndDate) {
  const struct {
    const char* start;
    const char* label;  // nullptr when it is no IMD file
  } cases[] = {
      {"IMD 1.17: 02/01/2027 05:49:27\r\n", "IMD 1.17"},
      {"IMD LibDsk 1.5.9: 02/01/2027 06:00:51\r\n", "IMD LibDsk 1.5.9"},
      {"IMD 1.18: 2/1/2027\r\n", "IMD 1.18"},
      {"IMD 1.17 02/01/2027\r\n", nullptr},
      {"IMD : 02/01/2027\r\n", nullptr},
      {"IMD 1.17: 02/01/27\r\n", nullptr},
      {"IMD 1.17: 02-01-2027\r\n", nullptr},
      {"IMD 1.17:\r\n02/01/2027\r\n", nullptr},
      {"IMD 1.17\x1A: 02/01/2027\r\n", nullptr},
      {"IMD", nullptr},
  };
  for (const auto& c : cases) {
    std::string text = c.start;
    text += "comment\x1A";
    const Bytes file(text.begin(), text.end());
    SectorDisk disk;
    std::string label;
    std::string reason;
    EXPECT_EQ(looksLikeImd(file.data(), file.size()), c.label != nullptr) << c.start;
    // The reader must agree with looksLikeImd. The accepted files end right after the comment, so
    // a file without tracks counts as readable.
    EXPECT_EQ(readImd(file.data(), file.size(), disk, label, reason), c.label != nullptr)
        << c.start;
    if (c.label != nullptr) {
      EXPECT_EQ(label, c.label);
    }
  }
}

TEST(Imd, BrokenFilesAreRefusedWithThePlaceNamed) {
  const Bytes good = imdFile({0x05, 0x00, 0x00, 0x01, 0x00, 0x01, 0x02, 0xE5,  //
                              0x05, 0x00, 0x41, 0x01, 0x00, 0x01, 0x07, 0x02, 0xE5});
  // The two tracks take 8 and 9 bytes, so `start` is the offset of the first track byte, 44.
  const std::size_t start = good.size() - 17;
  SectorDisk disk;
  std::string label;
  std::string reason;
  ASSERT_TRUE(readImd(good.data(), good.size(), disk, label, reason)) << reason;
  // The second track's head byte 0x41 is head 1 with a head map, and the sector's H comes from
  // that map, not from the track.
  EXPECT_EQ(disk.tracks[1][0].fields().h, 7);

  // A file cut anywhere inside a track is refused; at a track's end it is whole.
  for (std::size_t size = start; size <= good.size(); ++size) {
    // Three sizes are whole: the header alone, the header with the first track, and everything.
    const bool whole = size == start || size == start + 8 || size == good.size();
    EXPECT_EQ(readImd(good.data(), size, disk, label, reason), whole) << size;
  }

  const auto with = [&](std::size_t at, unsigned char byte) {
    Bytes file = good;
    file[at] = byte;
    return file;
  };
  // Ends one byte before `start`, which drops just the 0x1A that closes the comment.
  const std::string cutHeader(good.begin(), good.begin() + static_cast<long>(start) - 1);
  // Offsets from `start`: 0 is the first track's mode, 2 its head, 4 its size code. The second
  // track begins at 8, so 10 is its head byte, where 0x40 turns it into head 0 again, and 15 is
  // its record type.
  const struct {
    Bytes file;
    const char* reason;
  } cases[] = {
      {with(3, '-'), "not an IMD file"},
      {Bytes(cutHeader.begin(), cutHeader.end()), "no byte 0x1A"},
      {with(start, 0x06), "byte 44: a track header that IMD 1.17 does not have (mode 6"},
      {with(start + 2, 0x02), "head 2"},
      {with(start + 4, 0x07), "size code 7"},
      {with(start + 10, 0x40), "track 0 (C 0 H 0) comes twice"},
      {with(start + 15, 0x09), "track 1 (C 0 H 1), R 1: record type 9, none of IMD's 0 to 8"},
      {Bytes(good.begin(), good.end() - 1), "track 1 (C 0 H 1): the file ends inside it"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(readImd(c.file.data(), c.file.size(), disk, label, reason)) << c.reason;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
}

TEST(Imd, WhatImdCannotHoldIsRefusedNamingTheTrack) {
  // Takes a plain function pointer, which works because the lambdas passed in capture nothing.
  // Each case changes one thing on a fresh standard disk, so nothing else can cause the refusal.
  const auto changed = [](void (*change)(ImageLayout&)) {
    ImageLayout image = d88test::standardDisk('A');
    change(image);
    return image;
  };
  const struct {
    ImageLayout image;
    const char* reason;
  } cases[] = {
      {changed([](ImageLayout& image) { image.tracks[3].sectors[5].n = 2; }),
       "track 3 (C 1 H 1): sectors of more than one size"},
      {changed([](ImageLayout& image) { image.tracks[3].sectors[5].density = 0x40; }),
       "track 3 (C 1 H 1): FM and MFM sectors together"},
      {changed([](ImageLayout& image) {
         // 16,384 bytes is the right length for N 7 (128 << 7), so the size code is refused and
         // not a mismatch of data and N.
         image.tracks[7].sectors = {{3, 1, 1, 7, Bytes(16384, 1), {}, {}}};
       }),
       "track 7 (C 3 H 1): sectors of N 7, larger than IMD's largest (N 6)"},
      {changed([](ImageLayout& image) { image.tracks[9].sectors[2].data.resize(200); }),
       "track 9 (C 4 H 1), R 3: 200 bytes of data where N 1 has 256"},
      {changed([](ImageLayout& image) {
         // One sector more than a count held in a single byte can express.
         image.tracks[9].sectors.assign(256, {4, 1, 1, 0, Bytes(128, 1), {}, {}});
       }),
       "track 9 (C 4 H 1): 256 sectors, more than the 255 of an IMD track"},
  };
  for (const auto& c : cases) {
    // Filled beforehand to show that a refused write leaves the caller's bytes as they were.
    Bytes out = {1, 2, 3};
    std::string reason;
    EXPECT_FALSE(writeImd(diskOf(c.image), "c", fixedTime(), Language::English, out, reason))
        << c.reason;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_EQ(out, (Bytes{1, 2, 3}));
  }
}

}  // namespace
