// The reader on small fixtures: finding images, selecting one, reading one sector.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "d88/d88_reader.h"
#include "d88_writer.h"
#include "platform/system_reason.h"
#include "tool_runner.h"

using namespace d88test;

namespace {

// One track 0 holding the given records, on an image of its own.
ImageLayout imageWithTrack(std::vector<SectorLayout> sectors) {
  ImageLayout image;
  image.tracks[0].sectors = std::move(sectors);
  return image;
}

// A record at C 0, H 0 with N 1, whatever dataBytes says, so a stored length can disagree with the
// nominal 256. The seed varies the pattern, which lets a test tell two records with the same R
// apart.
SectorLayout sector(int r, int dataBytes, int seed = 0) {
  return SectorLayout{0, 0, r, 1, sectorPattern(0, r, seed, dataBytes), {}, {}};
}

Bytes withDiskSize(Bytes image, std::uint32_t size) {
  // The disk size sits at bytes 28 to 31 of the header, lowest byte first: 688, or 0x2B0, becomes
  // B0 02 00 00.
  for (int i = 0; i < 4; ++i) image[28 + i] = static_cast<unsigned char>(size >> (8 * i));
  return image;
}

Bytes repeat(const Bytes& image, int times) {
  Bytes bytes;
  for (int i = 0; i < times; ++i) bytes.insert(bytes.end(), image.begin(), image.end());
  return bytes;
}

class ReaderTest : public ::testing::Test {
 protected:
  // Opens `bytes` as a D88 file.
  void openBytes(const Bytes& bytes) {
    // Tests call this several times on one reader, so each open has to replace the file and the
    // images of the one before. A failed ASSERT here leaves this helper only, not the calling
    // test.
    ASSERT_TRUE(writeFile(path_, bytes));
    ASSERT_TRUE(reader_.open(path_.c_str()));
  }
  void openImages(const std::vector<ImageLayout>& images) { openBytes(buildFile(images)); }

  std::vector<std::int32_t> offsets() const {
    std::vector<std::int32_t> found;
    for (int i = 0; i < reader_.imageCount(); ++i) found.push_back(reader_.imageOffset(i));
    return found;
  }

  ScratchDir dir_;
  // Has to stay below dir_, since members are initialised in the order of their declaration and
  // the path is made from the directory.
  std::string path_ = dir_.file("disk.d88");
  D88Reader reader_;
};

TEST_F(ReaderTest, ScanFindsWholeHeadersOnly) {
  // With no tracks the image is its header alone, so a copy follows every 688 bytes and the
  // expected offsets are multiples of that.
  const Bytes image = buildImage(ImageLayout{});  // a bare 688-byte header
  const struct {
    const char* what;
    Bytes file;
    std::vector<std::int32_t> offsets;
  } cases[] = {
      {"empty file", {}, {}},
      {"one byte short of a header", Bytes(687, 0), {}},
      {"one header", image, {0}},
      {"a header and a stray partial one",
       [&] {
         Bytes b = image;
         b.resize(688 + 687);
         return b;
       }(),
       {0}},
      {"three images", repeat(image, 3), {0, 688, 1376}},
      {"64 images", repeat(image, 64),
       [] {
         std::vector<std::int32_t> o;
         for (int i = 0; i < 64; ++i) o.push_back(688 * i);
         return o;
       }()},
      {"65 images: only 64 are looked at", repeat(image, 65),
       [] {
         // The last offset reported is 688 x 63 = 43,344; the whole header at 44,032 is left out
         // although the file holds it.
         std::vector<std::int32_t> o;
         for (int i = 0; i < 64; ++i) o.push_back(688 * i);
         return o;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    openBytes(c.file);
    EXPECT_EQ(offsets(), c.offsets);
  }
}

// A disk size too small for its own header, or one past the signed range,
// is counted and ends the scan instead of finding one image again and again.
TEST_F(ReaderTest, ScanStopsAtUnfollowableDiskSize) {
  const Bytes image = buildImage(ImageLayout{});
  const struct {
    std::uint32_t size;
    std::vector<std::int32_t> offsets;
  } cases[] = {
      {0, {0, 688}},         {1, {0, 688}},           {687, {0, 688}},
      {688, {0, 688, 1376}}, {0x80000000u, {0, 688}}, {0xFFFFFFFFu, {0, 688}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    Bytes file = image;
    // The odd size goes into the middle one of three images. The third, at 1,376, is reached only
    // through that size, so it appears in the list just for 688, the smallest size that covers a
    // header.
    const Bytes second = withDiskSize(image, c.size);
    file.insert(file.end(), second.begin(), second.end());
    file.insert(file.end(), image.begin(), image.end());
    openBytes(file);
    EXPECT_EQ(offsets(), c.offsets);
  }
}

// The last offset an image can start at is 2^31 - 1; a scan that would pass
// it ends there, and sectors of an image near that point are still read.
TEST_F(ReaderTest, ScanEndsBeforeOffsetsPastTheSignedRange) {
  // The first image claims this as its size, which sends the scan straight to the second. From
  // there 0x2000 more gives 0x80001000, past the largest signed 32-bit value, 0x7FFFFFFF.
  const std::uint32_t secondAt = 0x7FFFF000u;
  ImageLayout first;
  first.diskSize = secondAt;
  ImageLayout second = imageWithTrack({sector(16, 256, 9)});
  second.diskSize = 0x2000;  // would start a third image past 2^31 - 1
  const Bytes firstBytes = buildImage(first);
  const Bytes secondBytes = buildImage(second);

  const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  // Writing at explicit offsets leaves a hole between the images, so on file systems with sparse
  // files this file of over 2 GiB takes little space.
  ASSERT_EQ(pwrite(fd, firstBytes.data(), firstBytes.size(), 0),
            static_cast<ssize_t>(firstBytes.size()));
  ASSERT_EQ(pwrite(fd, secondBytes.data(), secondBytes.size(), secondAt),
            static_cast<ssize_t>(secondBytes.size()));
  // A whole header waits where the third image would start, so the scan has to end because of the
  // offset and not for want of data.
  ASSERT_EQ(pwrite(fd, firstBytes.data(), firstBytes.size(), secondAt + 0x2000),
            static_cast<ssize_t>(firstBytes.size()));
  ::close(fd);

  ASSERT_TRUE(reader_.open(path_.c_str()));
  EXPECT_EQ(offsets(), (std::vector<std::int32_t>{0, static_cast<std::int32_t>(secondAt)}));
  ASSERT_TRUE(reader_.selectImage(1));
  unsigned char data[256];
  // The sector's data start 688 + 16 bytes into the image, at 0x7FFFF2C0, which is still inside
  // the signed range.
  ASSERT_EQ(reader_.readSector(0, 0, 0, 16, 1, data, 256), 256);
  EXPECT_EQ(Bytes(data, data + 256), sectorPattern(0, 16, 9));
}

TEST_F(ReaderTest, OpenFailsOnMissingFileAndDirectory) {
  EXPECT_FALSE(reader_.open(dir_.file("missing.d88").c_str()));
  EXPECT_EQ(reader_.openReason(), systemReason(ENOENT));
  // POSIX lets a directory be opened for reading and fails only the read, so a successful open
  // call alone does not show that the path is a file.
  EXPECT_FALSE(reader_.open(dir_.path().c_str()));
  EXPECT_EQ(reader_.openReason(), systemReason(EISDIR));
}

TEST_F(ReaderTest, OpenWithoutPathCloses) {
  openImages({imageWithTrack({sector(16, 256)})});
  ASSERT_EQ(reader_.imageCount(), 1);
  // An image is selected first so that closing has a selection to clear; the checks below would
  // otherwise pass on a reader that had never held one.
  ASSERT_TRUE(reader_.selectImage(0));
  // A null path counts as success: it asks for no file, and the reader ends up with no images and
  // no selection.
  EXPECT_TRUE(reader_.open(nullptr));
  EXPECT_EQ(reader_.imageCount(), 0);
  EXPECT_EQ(reader_.mediaType(), -1);
  EXPECT_FALSE(reader_.selectImage(0));
  unsigned char data[256];
  EXPECT_EQ(reader_.readSector(0, 0, 0, 16, 1, data, 256), 0);
}

TEST_F(ReaderTest, SelectLoadsNameAndMediaType) {
  ImageLayout plain = imageWithTrack({sector(1, 256)});
  plain.name = "DISK A";
  plain.mediaType = 0x10;
  ImageLayout full;
  // The name fills all sixteen characters, so reading it has to stop at the length of the field
  // and not run on to a NUL further along.
  full.name = std::string("0123456789ABCDEF", 16);  // no NUL
  ImageLayout cut;
  // The length is given because a string built from the literal alone would end at the NUL, and
  // the bytes after it are what this case is about.
  cut.name = std::string("AB\0CD", 5);
  cut.mediaType = 0xFF;
  openImages({plain, full, cut});

  ASSERT_TRUE(reader_.selectImage(0));
  EXPECT_EQ(reader_.diskName(), "DISK A");
  EXPECT_EQ(reader_.mediaType(), 0x10);
  ASSERT_TRUE(reader_.selectImage(1));
  EXPECT_EQ(reader_.diskName(), "0123456789ABCDEF");
  EXPECT_EQ(reader_.mediaType(), 0);
  ASSERT_TRUE(reader_.selectImage(2));
  EXPECT_EQ(reader_.diskName(), "AB");
  // The byte has to be read as unsigned: as a signed one 0xFF would be -1, the value that stands
  // for no selection.
  EXPECT_EQ(reader_.mediaType(), 0xFF);
}

TEST_F(ReaderTest, FailedSelectClearsTheSelection) {
  ImageLayout image = imageWithTrack({sector(1, 256)});
  image.name = "NAMED";
  openImages({image});
  // The indexes just outside a file of one image. Each round selects image 0 again, so it is the
  // failed call that has to clear the name and media type.
  for (const int index : {1, -1}) {
    SCOPED_TRACE(index);
    ASSERT_TRUE(reader_.selectImage(0));
    EXPECT_FALSE(reader_.selectImage(index));
    EXPECT_EQ(reader_.diskName(), "");
    EXPECT_EQ(reader_.mediaType(), -1);
    unsigned char data[256];
    // Image 0 does hold this sector, so a result of 0 shows that the old selection is no longer
    // used.
    EXPECT_EQ(reader_.readSector(0, 0, 0, 1, 1, data, 256), 0);
  }
}

TEST_F(ReaderTest, ReadSectorFindsRecordsByAddress) {
  // Overrides the sector count in a single record. A count ends the walk when it equals the
  // record's position: 1 on the first record hides the second, while 16, 1, 16 lets the walk reach
  // the third, because the 1 stands at position 2.
  auto withCount = [](SectorLayout s, int count) {
    s.count = count;
    return s;
  };
  SectorLayout other = sector(3, 256, 1);
  other.c = 5;  // same R, other C
  SectorLayout oddSize = sector(4, 100);
  // N is matched as the header gives it, but the length delivered is the stored one: asking for
  // 512 bytes returns 100.
  oddSize.n = 2;  // nominal 512, stored 100
  const struct {
    const char* what;
    std::vector<SectorLayout> track;
    int r, n, maxLength;
    Bytes expected;
  } cases[] = {
      {"whole sector", {sector(1, 256), sector(2, 256)}, 2, 1, 256, sectorPattern(0, 2, 0)},
      {"cut to maxLength", {sector(1, 256)}, 1, 1, 100, sectorPattern(0, 1, 0, 100)},
      {"no more than stored", {sector(1, 256)}, 1, 1, 512, sectorPattern(0, 1, 0)},
      {"maxLength 0", {sector(1, 256)}, 1, 1, 0, {}},
      {"stored with no data", {sector(1, 0)}, 1, 1, 256, {}},
      {"missing", {sector(1, 256), sector(2, 256)}, 3, 1, 256, {}},
      {"N must match", {sector(1, 256)}, 1, 2, 256, {}},
      {"C must match", {other}, 3, 1, 256, {}},
      {"found by stored size", {oddSize}, 4, 2, 512, sectorPattern(0, 4, 0, 100)},
      {"first of two alike",
       {sector(1, 256), sector(2, 256, 1), sector(2, 256, 2)},
       2,
       1,
       256,
       sectorPattern(0, 2, 1)},
      {"count 0 ends at once", {withCount(sector(1, 256), 0)}, 1, 1, 256, {}},
      {"a count that does not name the position goes on",
       {withCount(sector(1, 256), 16), withCount(sector(2, 256), 1), withCount(sector(3, 256), 16)},
       3,
       1,
       256,
       sectorPattern(0, 3, 0)},
      {"the count ends the walk", {withCount(sector(1, 256), 1), sector(2, 256)}, 2, 1, 256, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    openImages({imageWithTrack(c.track)});
    ASSERT_TRUE(reader_.selectImage(0));
    // The filler shows where writing stopped. The longest result expected is 256 bytes, so the
    // byte after it, checked below, is always inside the 512.
    Bytes data(512, 0xEE);
    const int got = reader_.readSector(0, 0, 0, c.r, c.n, data.data(), c.maxLength);
    // Has to be an ASSERT, since the lines below use the returned length to index the buffer.
    ASSERT_EQ(got, static_cast<int>(c.expected.size()));
    EXPECT_EQ(Bytes(data.begin(), data.begin() + got), c.expected);
    EXPECT_EQ(data[static_cast<std::size_t>(got)], 0xEE) << "wrote past what it returned";
  }
}

TEST_F(ReaderTest, AbsentTracksReadNothing) {
  ImageLayout image = imageWithTrack({sector(1, 256)});
  image.tracks[1].sectors = {SectorLayout{0, 1, 1, 1, sectorPattern(1, 1, 0), {}, {}}};
  // The length of the intact image, from which the rows take offsets exactly at its end and one
  // past it.
  const std::uint32_t size = static_cast<std::uint32_t>(buildImage(image).size());
  const struct {
    const char* what;
    std::map<int, std::uint32_t> offsets;
    std::optional<std::uint32_t> diskSize;
    int track;
  } cases[] = {
      {"offset 0", {{0, 0}}, {}, 0},
      {"offset past the disk size", {{0, size + 1}}, {}, 0},
      {"offset at the disk size, the end of the file", {{0, size}}, {}, 0},
      {"offset 2^31", {{0, 0x80000000u}}, {}, 0},
      {"disk size 2^31", {}, 0x80000000u, 0},
      {"track index -1", {}, {}, -1},
      {"track index 164", {}, {}, 164},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ImageLayout broken = image;
    broken.trackOffsets = c.offsets;
    broken.diskSize = c.diskSize;
    openImages({broken});
    ASSERT_TRUE(reader_.selectImage(0));
    unsigned char data[256];
    EXPECT_EQ(reader_.readSector(c.track, 0, 0, 1, 1, data, 256), 0);
    // True for one row only, the offset equal to the size. The track then counts as present, yet
    // reading it gives 0 because the file has no bytes there. The count test comes first since
    // at() throws for rows without an offset.
    EXPECT_EQ(reader_.trackPresent(c.track), c.offsets.count(0) != 0 && c.offsets.at(0) == size)
        << "an offset equal to the disk size passes the bound test";
    // A bad offset costs only its own track, but the disk size bounds the whole image, so the row
    // that changes it loses track 1 as well.
    EXPECT_EQ(reader_.readSector(1, 0, 1, 1, 1, data, 256), c.diskSize ? 0 : 256)
        << "track 1 unharmed";
  }
}

// A file that ends inside a sector's data delivers what is there, and says so.
TEST_F(ReaderTest, TruncatedDataReturnsWhatArrived) {
  Bytes file = buildImage(imageWithTrack({sector(1, 256)}));
  const std::size_t dataStart = 688 + 16;
  for (const std::size_t kept :
       {std::size_t{0}, std::size_t{1}, std::size_t{100}, std::size_t{255}}) {
    SCOPED_TRACE(kept);
    Bytes truncated(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(dataStart + kept));
    openBytes(truncated);
    // The image can still be selected although its header states a size larger than the shortened
    // file: the scan asks for a whole header, not for all the data.
    ASSERT_TRUE(reader_.selectImage(0));
    Bytes data(256, 0xEE);
    EXPECT_EQ(reader_.readSector(0, 0, 0, 1, 1, data.data(), 256), static_cast<int>(kept));
    EXPECT_EQ(Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(kept)),
              Bytes(file.begin() + dataStart,
                    file.begin() + static_cast<std::ptrdiff_t>(dataStart + kept)));
    // At most 255 bytes are kept, so this index stays inside the buffer, and the untouched filler
    // shows that the missing part was not padded.
    EXPECT_EQ(data[kept], 0xEE);
  }
  // Ending inside the sector header finds nothing.
  openBytes(Bytes(file.begin(), file.begin() + 688 + 15));
  // These 703 bytes still hold the image header, so selecting works and it is the search for the
  // sector that comes up empty.
  ASSERT_TRUE(reader_.selectImage(0));
  unsigned char data[256];
  EXPECT_EQ(reader_.readSector(0, 0, 0, 1, 1, data, 256), 0);
}

// Images are addressed from their own start: the same track of two images.
TEST_F(ReaderTest, TracksAreRelativeToTheirImage) {
  // Both images hold the same address with the same track offset and differ only in the seed.
  // Offsets counted from the start of the file would return the first image's data twice.
  openImages({imageWithTrack({sector(1, 256, 1)}), imageWithTrack({sector(1, 256, 2)})});
  for (int index = 0; index < 2; ++index) {
    ASSERT_TRUE(reader_.selectImage(index));
    unsigned char data[256];
    ASSERT_EQ(reader_.readSector(0, 0, 0, 1, 1, data, 256), 256);
    EXPECT_EQ(Bytes(data, data + 256), sectorPattern(0, 1, index + 1));
  }
}

}  // namespace
