// The D88 writer of d88/: what it lays out reads back through D88Reader as
// the records it was given, with counts and sizes set, and it refuses what
// the format cannot hold.
#include <gtest/gtest.h>

#include <cstring>

#include "d88/d88_reader.h"
#include "d88/image_writer.h"

namespace {

// Returns whatever records readTrack filled in and drops its result, so a caller has to check the
// number of records before indexing them.
std::vector<StoredSector> recordsOf(D88Reader& reader, int track) {
  std::vector<StoredSector> records;
  reader.readTrack(track, records);
  return records;
}

// Builds a record with C 5, H 0 and N 1 whose data bytes all equal its R, so that data mixed up
// between records shows. The count and data size are deliberately wrong: reading 99 or 12345 back
// would mean the writer had copied them.
StoredSector record(int r, std::size_t dataSize, int status = 0) {
  StoredSector sector{};
  sector.header[SECTOR_C_OFFSET] = 5;
  sector.header[SECTOR_R_OFFSET] = static_cast<unsigned char>(r);
  sector.header[SECTOR_N_OFFSET] = 1;
  sector.header[SECTOR_STATUS_OFFSET] = static_cast<unsigned char>(status);
  writeLe16(sector.header + SECTOR_COUNT_OFFSET, 99);         // set anew by the writer
  writeLe16(sector.header + SECTOR_DATA_SIZE_OFFSET, 12345);  // likewise
  sector.data.assign(dataSize, static_cast<unsigned char>(r));
  return sector;
}

TEST(ImageWriter, WhatItWritesReadsBack) {
  // The writer is given only the header bytes ahead of the disk size and works out the rest
  // itself. The unset bytes are zero, which ends the name after NAME.
  unsigned char headerStart[DISK_SIZE_OFFSET] = {'N', 'A', 'M', 'E'};
  headerStart[WRITE_PROTECT_OFFSET] = WRITE_PROTECTED;
  headerStart[MEDIA_TYPE_OFFSET] = 0x20;
  // The second record holds 100 bytes although its N stands for 256, so the stored size has to
  // come from the data and not from N.
  const std::vector<StoredSector> track3 = {record(1, 256), record(2, 100, 0xB0)};
  const std::vector<StoredSector> track70 = {record(9, 0)};

  ImageWriter writer(headerStart);
  EXPECT_TRUE(writer.addTrack(3, {&track3[0], &track3[1]}));
  // A track without records is accepted but stays absent in the result, as the loop over the
  // tracks checks below. Indexes may also be skipped, as from 4 to 70.
  EXPECT_TRUE(writer.addTrack(4, {}));
  EXPECT_TRUE(writer.addTrack(70, {&track70[0]}));
  std::vector<unsigned char> image;
  ASSERT_TRUE(writer.finish(image));
  // The 356 data bytes are 256 + 100 + 0 from the three records; neither the empty track 4 nor the
  // gaps add to the size.
  ASSERT_EQ(image.size(), static_cast<std::size_t>(HEADER_SIZE + 3 * SECTOR_HEADER_SIZE + 356));

  D88Reader reader;
  reader.openMemory(image.data(), image.size());
  ASSERT_EQ(reader.imageCount(), 1);
  ASSERT_TRUE(reader.selectImage(0));
  EXPECT_EQ(reader.diskName(), "NAME");
  EXPECT_EQ(reader.writeProtect(), WRITE_PROTECTED);
  EXPECT_EQ(reader.mediaType(), 0x20);
  EXPECT_EQ(reader.diskSize(), image.size());
  for (int t = 0; t < MAX_TRACKS; ++t) EXPECT_EQ(reader.trackPresent(t), t == 3 || t == 70) << t;
  const std::vector<StoredSector> read = recordsOf(reader, 3);
  ASSERT_EQ(read.size(), 2u);
  for (std::size_t i = 0; i < read.size(); ++i) {
    const SectorHeader fields = read[i].fields();
    EXPECT_EQ(fields.count, 2);
    EXPECT_EQ(fields.dataSize, static_cast<int>(track3[i].data.size()));
    EXPECT_EQ(read[i].data, track3[i].data);
    // The header is compared in two pieces, before the two-byte count and between it and the data
    // size, because those two fields are the ones the writer replaces. The status 0xB0 of the
    // second record has to survive.
    EXPECT_EQ(std::memcmp(read[i].header, track3[i].header, SECTOR_COUNT_OFFSET), 0);
    EXPECT_EQ(std::memcmp(read[i].header + SECTOR_COUNT_OFFSET + 2,
                          track3[i].header + SECTOR_COUNT_OFFSET + 2,
                          SECTOR_DATA_SIZE_OFFSET - SECTOR_COUNT_OFFSET - 2),
              0)
        << "the flags and the other bytes are kept";
  }
  // A record without data still has a header, so it must read back as one record and not vanish.
  EXPECT_EQ(recordsOf(reader, 70).size(), 1u);
}

TEST(ImageWriter, RefusesWhatTheFormatCannotHold) {
  const unsigned char headerStart[DISK_SIZE_OFFSET] = {};
  const StoredSector empty = record(1, 0);
  std::vector<unsigned char> image;
  {
    ImageWriter writer(headerStart);
    EXPECT_TRUE(writer.addTrack(5, {&empty}));
    EXPECT_FALSE(writer.addTrack(5, {&empty})) << "tracks come in index order, once each";
    // A refusal sticks to the writer: the first track 5 was accepted, yet finish fails as well, so
    // a caller who overlooked the result of addTrack still gets no image.
    EXPECT_FALSE(writer.finish(image));
  }
  {
    ImageWriter writer(headerStart);
    // Valid indexes end at MAX_TRACKS - 1, so this is the first one out of range.
    EXPECT_FALSE(writer.addTrack(MAX_TRACKS, {&empty}));
    EXPECT_FALSE(writer.finish(image));
  }
  {
    ImageWriter writer(headerStart);
    // The same empty record is pointed to 65536 times, which reaches the limit without building
    // that many records. In a 16-bit count this number would wrap round to 0.
    const std::vector<const StoredSector*> tooMany(65536, &empty);
    EXPECT_FALSE(writer.addTrack(0, tooMany)) << "a sector count holds at most 65,535";
    EXPECT_FALSE(writer.finish(image));
  }
  {
    ImageWriter writer(headerStart);
    const StoredSector huge = record(1, 65536);
    EXPECT_FALSE(writer.addTrack(0, {&huge})) << "a data size holds at most 65,535";
  }
  // The same vector went through the three failed finish calls above, so this covers them
  // together.
  EXPECT_TRUE(image.empty()) << "a refused image is never handed over";
}

}  // namespace
