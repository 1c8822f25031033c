// Runs of sectors across tracks, heads and cylinders, and track listings.
#include <gtest/gtest.h>

#include "d88/d88_reader.h"
#include "d88_writer.h"
#include "tool_runner.h"

using namespace d88test;

namespace {

// Writes an image to a scratch file, opens it through D88Reader and compares what runs return with
// bytes derived from the layout. A test changes disk_ or builds its own ImageLayout before it
// calls openImage, since later layout changes do not reach the file. dir_ must stay declared
// before path_, which is built from it, and before reader_, which is then destroyed before the
// directory is removed.
class SectorRunsTest : public ::testing::Test {
 protected:
  void openImage(const ImageLayout& image) {
    ASSERT_TRUE(writeFile(path_, buildImage(image)));
    ASSERT_TRUE(reader_.open(path_.c_str()));
    ASSERT_TRUE(reader_.selectImage(0));
    reader_.setSectorRange(1, 16);
  }

  // Runs from sector r of `track`, with C and H as the track index gives them.
  Bytes run(int track, int r, int total, int n = 1) {
    // The extra byte keeps the buffer non-empty, so data() is a real pointer even when total is 0.
    Bytes data(static_cast<std::size_t>(total) + 1, 0xEE);
    const int got =
        reader_.readSectors(track, cylinderOf(track), headOf(track), r, n, data.data(), total);
    EXPECT_GE(got, 0);
    return Bytes(data.begin(), data.begin() + got);
  }

  ScratchDir dir_;
  std::string path_ = dir_.file("disk.d88");
  D88Reader reader_;
  ImageLayout disk_ = standardDisk('B');
};

TEST_F(SectorRunsTest, RunsStepOverTrackHeadAndCylinderEnds) {
  openImage(disk_);
  // Sectors hold 256 bytes, 16 to a track. From R 15 of track 52, 768 bytes take R 15, R 16 and
  // then R 1 of track 53; 300 bytes take R 1 and 44 bytes of R 2; 9000 bytes take 2048 from track
  // 2, 4096 from track 3 and 2856 from track 4.
  const struct {
    const char* what;
    int track, r, total;
  } cases[] = {
      {"within a track", 52, 4, 1024},
      {"the whole of track 1, nothing of track 2", 1, 1, 4096},
      {"over the end of track 52 to head 1", 52, 15, 768},
      {"over the end of track 53 to the next cylinder", 53, 16, 512},
      {"a last chunk shorter than a sector", 52, 1, 300},
      {"across three tracks", 2, 9, 9000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.track, c.r, c.total), runContents(disk_, c.track, c.r, c.total));
  }
  EXPECT_EQ(run(53, 16, 512), [&] {
    Bytes b = sectorPattern(53, 16, 'B');
    const Bytes next = sectorPattern(54, 1, 'B');
    b.insert(b.end(), next.begin(), next.end());
    return b;
  }()) << "sector 1 of track 54 (C 27, H 0) follows sector 16 of track 53";
}

TEST_F(SectorRunsTest, RunsStopAtTheFirstChunkThatFails) {
  findSector(disk_, 52, 2)->data.resize(100);  // shorter than its chunk
  findSector(disk_, 52, 5)->data.resize(300);  // longer: gives its first chunk only
  disk_.tracks[53].sectors[0].h = 0;           // sector 1 of track 53 carries the wrong head
  disk_.tracks[10].sectors[0].r = 99;          // sector 1 of track 10 is missing
  openImage(disk_);
  // A chunk that falls short adds nothing: R 1 gives 256 bytes and the 100 of R 2 are dropped, so
  // asking for 1024 returns 256. R 5 gives 256 of its 300 bytes, then R 6 and R 7 bring the run to
  // 768.
  const struct {
    const char* what;
    int track, r, total, expected;
  } cases[] = {
      {"second sector short", 52, 1, 1024, 256},
      {"a longer sector gives one chunk and the run goes on", 52, 5, 768, 768},
      {"a head that does not follow", 52, 16, 512, 256},
      {"a missing first sector", 10, 1, 256, 0},
      {"the next track's first sector missing", 9, 16, 512, 256},
      {"total 0", 52, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes got = run(c.track, c.r, c.total);
    ASSERT_EQ(static_cast<int>(got.size()), c.expected);
    EXPECT_EQ(got, runContents(disk_, c.track, c.r, c.expected));
  }
}

// The flags of a run come from the very records it read: the first of an
// ID, and none of the chunk where it stopped.
TEST_F(SectorRunsTest, RunsGiveTheFlagsOfTheRecordsTheyRead) {
  findSector(disk_, 52, 2)->status = 0xB0;
  findSector(disk_, 52, 3)->deleted = 0x10;
  findSector(disk_, 52, 3)->status = 0x10;
  findSector(disk_, 52, 4)->density = 0x40;
  SectorLayout second = *findSector(disk_, 52, 5);
  second.status = 0xE0;  // a second record of R 5, never read
  disk_.tracks[52].sectors.push_back(second);
  findSector(disk_, 52, 7)->status = 0xA0;
  findSector(disk_, 52, 7)->data.resize(10);  // the run stops here
  openImage(disk_);

  std::vector<SectorFlags> flags;
  Bytes data(4096);
  // 4096 bytes would need 16 sectors; R 1 to R 6 are whole and R 7 has 10 bytes, so the run
  // returns 1536 and six flag entries.
  EXPECT_EQ(reader_.readSectors(52, 26, 0, 1, 1, data.data(), 4096, &flags), 6 * 256);
  std::vector<int> seen;
  // Packs the three flags into one number: R 3 with status 0x10 and deleted 0x10 becomes 0x101000.
  // The fifth entry is 0, not 0xE00000, because the first R 5 was read.
  for (const SectorFlags& f : flags) seen.push_back(f.status << 16 | f.deleted << 8 | f.density);
  EXPECT_EQ(seen, (std::vector<int>{0, 0xB00000, 0x101000, 0x40, 0, 0}));
  EXPECT_TRUE(flags[1].readError());
  EXPECT_FALSE(flags[2].readError()) << "deleted data was read normally";

  SectorFlags one;
  EXPECT_EQ(reader_.readSector(52, 26, 0, 7, 1, data.data(), 256, &one), 10);
  EXPECT_EQ(one.status, 0xA0) << "a short sector still has its flags";
}

TEST_F(SectorRunsTest, SectorRangeDecidesWhereATrackEnds) {
  ImageLayout image;
  for (int r = 15; r <= 18; ++r)
    image.tracks[0].sectors.push_back({0, 0, r, 1, sectorPattern(0, r, 0), {}, {}});
  image.tracks[1].sectors.push_back({0, 1, 15, 1, sectorPattern(1, 15, 0), {}, {}});
  openImage(image);

  // Above the last sector the run stays on its track.
  EXPECT_EQ(run(0, 17, 512).size(), 512u);
  // R 17 and R 18 give 512 bytes; there is no R 19, so the third chunk ends the run instead of
  // moving to track 1.
  EXPECT_EQ(run(0, 17, 768).size(), 512u);

  // With the range 15 ... 16, sector 16 is the last of track 0 and the run
  // goes on with sector 15 of track 1.
  reader_.setSectorRange(15, 16);
  Bytes expected = sectorPattern(0, 16, 0);
  const Bytes next = sectorPattern(1, 15, 0);
  expected.insert(expected.end(), next.begin(), next.end());
  EXPECT_EQ(run(0, 16, 512), expected);
}

TEST_F(SectorRunsTest, SizeCodeSetsTheChunk) {
  ImageLayout image;
  for (int r = 1; r <= 2; ++r)
    image.tracks[0].sectors.push_back({0, 0, r, 0, sectorPattern(0, r, 0, 128), {}, {}});
  openImage(image);
  EXPECT_EQ(run(0, 1, 256, 0).size(), 256u);
  // The chunk is 128 bytes shifted left by n, so 24 is the first code whose size, 2147483648, no
  // longer fits a 32-bit int. These codes must give an empty run.
  for (const int n : {-1, 24, 31, 1000}) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(run(0, 1, 256, n).empty());
  }
}

TEST_F(SectorRunsTest, ListingGivesStoredOrderAndFitsTheBuffer) {
  ImageLayout image;
  for (const int r : {3, 1, 2, 5})
    image.tracks[4].sectors.push_back({2, 0, r, 1, sectorPattern(4, r, 0), {}, {}});
  image.tracks[6].sectors.push_back({3, 0, 1, 1, {}, 0, {}});  // count 0
  image.tracks[6].sectors.push_back({3, 0, 2, 1, {}, 0, {}});
  openImage(image);
  const Bytes all = {2, 0, 3, 1, 2, 0, 1, 1, 2, 0, 2, 1, 2, 0, 5, 1};
  const struct {
    const char* what;
    int track, outLength;
    Bytes expected;
  } cases[] = {
      {"every record", 4, 256, all},
      {"room for exactly four", 4, 16, all},
      {"room for three", 4, 12, Bytes(all.begin(), all.begin() + 12)},
      {"a partial entry is not written", 4, 14, Bytes(all.begin(), all.begin() + 12)},
      {"no room", 4, 3, {}},
      {"count 0 does not end a listing; the file end does", 6, 256, {3, 0, 1, 1, 3, 0, 2, 1}},
      {"absent track", 5, 256, {}},
      {"track out of range", 164, 256, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes out(257, 0xEE);
    const int written = reader_.listSectorIds(c.track, out.data(), c.outLength);
    ASSERT_EQ(written, static_cast<int>(c.expected.size()));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + written), c.expected);
    // The byte after the last entry must keep its fill: with room for 14, three entries of 4 bytes
    // are written and byte 12 stays 0xEE.
    EXPECT_EQ(out[static_cast<std::size_t>(written)], 0xEE);
  }
}

}  // namespace
