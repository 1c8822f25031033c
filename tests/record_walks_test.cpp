// readSector's search, answered from the walks the reader keeps, against a
// plain walk of the file's bytes: chains that many tracks and images share,
// walks that meet inside another's records, counts that end walks at every
// depth, and chains long enough to be indexed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "d88/d88_format.h"
#include "d88/d88_reader.h"
#include "d88/record_walks.h"
#include "d88_writer.h"

using namespace d88test;

namespace {

struct Expected {
  bool found = false;
  std::uint64_t dataPosition = 0;
  int dataSize = 0;
};

// The search as the format describes it, one record after another.
Expected plainSearch(const Bytes& file, std::uint64_t start, int c, int h, int r, int n) {
  std::uint64_t position = start;
  for (std::int64_t i = 0;; ++i) {
    if (position + SECTOR_HEADER_SIZE > file.size()) return {};
    const unsigned char* header = file.data() + position;
    const int count = readLe16(header + SECTOR_COUNT_OFFSET);
    const int dataSize = readLe16(header + SECTOR_DATA_SIZE_OFFSET);
    if (count == 0) return {};
    if (header[SECTOR_C_OFFSET] == c && header[SECTOR_H_OFFSET] == h &&
        header[SECTOR_R_OFFSET] == r && header[SECTOR_N_OFFSET] == n)
      return {true, position + SECTOR_HEADER_SIZE, dataSize};
    if (i == count - 1) return {};
    position += SECTOR_HEADER_SIZE + static_cast<std::uint64_t>(dataSize);
  }
}

// The records of a track's listing, one after another: on past a count of
// 0, to the record whose count names its place or the end of the file.
std::uint64_t plainLength(const Bytes& file, std::uint64_t start) {
  std::uint64_t position = start;
  for (std::int64_t i = 0;; ++i) {
    if (position + SECTOR_HEADER_SIZE > file.size()) return static_cast<std::uint64_t>(i);
    const unsigned char* header = file.data() + position;
    if (i == readLe16(header + SECTOR_COUNT_OFFSET) - 1) return static_cast<std::uint64_t>(i) + 1;
    position += SECTOR_HEADER_SIZE + readLe16(header + SECTOR_DATA_SIZE_OFFSET);
  }
}

void putRecord(Bytes& file, int c, int h, int r, int n, int count, int dataSize, int status) {
  const std::size_t at = file.size();
  file.resize(at + SECTOR_HEADER_SIZE + static_cast<std::size_t>(dataSize));
  file[at + SECTOR_C_OFFSET] = static_cast<unsigned char>(c);
  file[at + SECTOR_H_OFFSET] = static_cast<unsigned char>(h);
  file[at + SECTOR_R_OFFSET] = static_cast<unsigned char>(r);
  file[at + SECTOR_N_OFFSET] = static_cast<unsigned char>(n);
  writeLe16(file.data() + at + SECTOR_COUNT_OFFSET, static_cast<std::uint16_t>(count));
  file[at + SECTOR_STATUS_OFFSET] = static_cast<unsigned char>(status);
  writeLe16(file.data() + at + SECTOR_DATA_SIZE_OFFSET, static_cast<std::uint16_t>(dataSize));
  for (int k = 0; k < dataSize; ++k)
    file[at + SECTOR_HEADER_SIZE + static_cast<std::size_t>(k)] =
        static_cast<unsigned char>(at + k);
}

// A header that, read as a record, holds no ID that is asked for, a count
// that does not end a walk and a data size that covers the rest of it, so
// that walks go on through it into the next image.
void putHeader(Bytes& file) {
  const std::size_t at = file.size();
  file.resize(at + HEADER_SIZE, 0);
  file[at + SECTOR_C_OFFSET] = 0xFF;
  writeLe16(file.data() + at + SECTOR_COUNT_OFFSET, 0xFFFF);
  writeLe16(file.data() + at + SECTOR_DATA_SIZE_OFFSET, HEADER_SIZE - SECTOR_HEADER_SIZE);
}

// `images` images of `records` records each, whose tracks point at their
// records, inside one, at the first few (shared widely) or at the next
// image's header; the records seldom carry an ID that is asked for, and
// counts that end walks now and then, so that many walks go on into the
// images after their own.
Bytes tangledFile(std::mt19937& random, int images, int records) {
  Bytes file;
  std::vector<std::size_t> starts;
  std::vector<std::vector<std::uint64_t>> positions(static_cast<std::size_t>(images));
  for (int i = 0; i < images; ++i) {
    starts.push_back(file.size());
    putHeader(file);
    for (int k = 0; k < records; ++k) {
      positions[static_cast<std::size_t>(i)].push_back(file.size());
      // A count of 0 on an ID that is asked for, where the search must stop
      // before it; counts that end the walks from the first records near
      // this one; other small counts; counts that end nothing.
      const int pick = static_cast<int>(random() % 1000);
      const int count = pick < 2    ? 0
                        : pick < 12 ? k + 1 + static_cast<int>(random() % 4)
                        : pick < 15 ? 1 + static_cast<int>(random() % 900)
                                    : 0xFF00 + static_cast<int>(random() % 0xFF);
      const bool asked = pick < 2;
      // Most records carry an ID that no search asks for, so that searches
      // go far.
      const int c = asked ? 0 : random() % 200 == 0 ? static_cast<int>(random() % 2) : 9;
      putRecord(file, c, 0, asked ? 1 : 1 + static_cast<int>(random() % 4),
                asked ? 1 : static_cast<int>(random() % 2), count,
                static_cast<int>(random() % 3) * 8, random() % 7 == 0 ? 0xB0 : 0);
    }
  }
  starts.push_back(file.size());
  for (int i = 0; i < images; ++i) {
    unsigned char* header = file.data() + starts[static_cast<std::size_t>(i)];
    const auto size = static_cast<std::uint32_t>(starts[static_cast<std::size_t>(i) + 1] -
                                                 starts[static_cast<std::size_t>(i)]);
    writeLe32(header + DISK_SIZE_OFFSET, size);
    const std::vector<std::uint64_t>& own = positions[static_cast<std::size_t>(i)];
    for (int t = 0; t < MAX_TRACKS; ++t) {
      const int pick = static_cast<int>(random() % 10);
      std::uint64_t target = own[random() % own.size()];
      if (pick == 0) target += 1 + random() % 8;                        // inside a record
      if (pick == 1) target = own[random() % 4];                        // shared by many tracks
      if (pick == 2) target = starts[static_cast<std::size_t>(i) + 1];  // the next header
      if (pick != 3)
        writeLe32(header + TRACK_TABLE_OFFSET + TRACK_ENTRY_SIZE * t,
                  static_cast<std::uint32_t>(target - starts[static_cast<std::size_t>(i)]));
    }
  }
  return file;
}

// Every image in `order`, every present track, every ID the records carry.
void expectPlainAnswers(const Bytes& file, const std::vector<int>& order) {
  D88Reader reader;
  reader.openMemory(file.data(), file.size());
  for (const int i : order) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(reader.selectImage(i));
    const std::uint64_t offset = static_cast<std::uint64_t>(reader.imageOffset(i));
    for (int t = 0; t < MAX_TRACKS; ++t) {
      if (!reader.trackPresent(t)) continue;
      const std::uint64_t start =
          offset + readLe32(file.data() + offset + TRACK_TABLE_OFFSET + TRACK_ENTRY_SIZE * t);
      EXPECT_EQ(reader.trackRecords(t), plainLength(file, start)) << "track " << t;
      for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 2; ++n) {
          // All four in one walk, as the map asks.
          std::vector<D88Reader::SectorRead> reads;
          reader.readTrackSectors(t, c, 0, 1, 4, n, 20, reads);
          ASSERT_EQ(reads.size(), 4u);
          for (int r = 1; r <= 4; ++r) {
            const Expected expected = plainSearch(file, start, c, 0, r, n);
            const D88Reader::SectorRead& read = reads[static_cast<std::size_t>(r - 1)];
            EXPECT_EQ(read.found, expected.found) << "track " << t << " R " << r;
            EXPECT_EQ(read.got, expected.found ? std::min(expected.dataSize, 20) : 0);
            if (expected.found) {
              EXPECT_EQ(read.flags.status,
                        file[expected.dataPosition - SECTOR_HEADER_SIZE + SECTOR_STATUS_OFFSET]);
            }
          }
          for (int r = 1; r <= 4; ++r) {
            const Expected expected = plainSearch(file, start, c, 0, r, n);
            unsigned char data[64] = {};
            SectorFlags flags;
            flags.status = 0x55;
            const int got = reader.readSector(t, c, 0, r, n, data, 20, &flags);
            const int length = expected.found ? std::min(expected.dataSize, 20) : 0;
            ASSERT_EQ(got, length) << "track " << t << " C " << c << " R " << r << " N " << n;
            if (expected.found) {
              EXPECT_EQ(flags.status,
                        file[expected.dataPosition - SECTOR_HEADER_SIZE + SECTOR_STATUS_OFFSET]);
              EXPECT_TRUE(std::equal(data, data + got, file.data() + expected.dataPosition));
            } else {
              EXPECT_EQ(flags.status, 0x55) << "flags untouched without a record";
            }
          }
        }
    }
  }
}

TEST(RecordWalks, SearchesAnswerAsAPlainWalkDoes) {
  std::mt19937 random(27);
  const struct { int images, records; } shapes[] = {{1, 30}, {3, 200}, {8, 1500}, {2, 8000}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.records);
    for (int round = 0; round < 3; ++round) {
      const Bytes file = tangledFile(random, shape.images, shape.records);
      std::vector<int> order;
      for (int i = 0; i < shape.images; ++i) order.push_back(i);
      expectPlainAnswers(file, order);
      // Selected again, out of order: what was forgotten is read again.
      std::vector<int> shuffled = order;
      std::shuffle(shuffled.begin(), shuffled.end(), random);
      shuffled.insert(shuffled.end(), order.begin(), order.end());
      expectPlainAnswers(file, shuffled);
    }
  }
}

// Images whose tracks all point at one chain, each reaching it at another
// depth, so that the chain's counts end some walks and not others.
TEST(RecordWalks, AChainSharedByEveryImageAnswersPerImage) {
  constexpr int IMAGES = 12;
  Bytes file;
  for (int i = 0; i < IMAGES; ++i) {
    Bytes header(HEADER_SIZE, 0);
    // Read as a record, the header holds no ID that is asked for, a count
    // that never ends the walk and a data size that covers the rest of it.
    writeLe16(header.data() + SECTOR_COUNT_OFFSET, 0xFFFF);
    writeLe16(header.data() + SECTOR_DATA_SIZE_OFFSET, HEADER_SIZE - SECTOR_HEADER_SIZE);
    header[SECTOR_C_OFFSET] = 0xFF;
    file.insert(file.end(), header.begin(), header.end());
  }
  // Image i meets chain record k at depth IMAGES - 1 - i + k: record 2500
  // ends the walk of image 3 and record 3000 that of image 7 before the ID
  // at the end, which the others find.
  const auto endsWalkOf = [](int image, int k) { return IMAGES - 1 - image + k + 1; };
  for (int k = 0; k < 4000; ++k) {
    const int count = k == 2500 ? endsWalkOf(3, k) : k == 3000 ? endsWalkOf(7, k) : 0xFF00;
    putRecord(file, 0xFF, 0xFF, 0xFF, 0xFF, count, k % 3, 0);
  }
  putRecord(file, 0, 0, 3, 1, 0xFFFF, 16, 0xB0);
  for (int i = 0; i < IMAGES; ++i) {
    unsigned char* header = file.data() + static_cast<std::size_t>(i) * HEADER_SIZE;
    const auto size =
        static_cast<std::uint32_t>(i + 1 == IMAGES ? file.size() - i * HEADER_SIZE : HEADER_SIZE);
    writeLe32(header + DISK_SIZE_OFFSET, size);
    for (int t = 0; t < MAX_TRACKS; ++t)
      writeLe32(header + TRACK_TABLE_OFFSET + TRACK_ENTRY_SIZE * t, HEADER_SIZE);
  }
  std::vector<int> order;
  for (int i = 0; i < IMAGES; ++i) order.push_back(i);
  expectPlainAnswers(file, order);
  D88Reader reader;
  reader.openMemory(file.data(), file.size());
  for (int i = 0; i < IMAGES; ++i) {
    ASSERT_TRUE(reader.selectImage(i));
    unsigned char data[16];
    EXPECT_EQ(reader.readSector(0, 0, 0, 3, 1, data, 16), i == 3 || i == 7 ? 0 : 16) << i;
  }
}

// Walks that enter a chain inside a record's data, and the same walks
// entered at their records: the answers of a plain walk, and each record
// kept once, however many walks meet it and wherever they meet.
TEST(RecordWalks, WalksThatMeetAnywhereKeepEachRecordOnce) {
  std::mt19937 random(37);
  const struct {
    const char* name;
    Bytes file;
  } files[] = {{"entered mid-way", midWalkFile(4, 64, true)},
               {"met at their starts", midWalkFile(4, 64, false)},
               {"tangled", tangledFile(random, 3, 300)}};
  for (const auto& shape : files) {
    SCOPED_TRACE(shape.name);
    const Bytes& file = shape.file;
    D88Reader reader;
    reader.openMemory(file.data(), file.size());
    std::vector<int> order;
    for (int i = 0; i < reader.imageCount(); ++i) order.push_back(i);
    expectPlainAnswers(file, order);

    // Every track of every image searched by one set of walks; the records
    // they may keep are those on the walks from the tracks' starts to the
    // end of the file, counts aside, since a walk reads on in blocks.
    PositionedFile bytes;
    bytes.openMemory(file.data(), file.size());
    RecordWalks walks;
    std::set<std::uint64_t> reachable;
    for (const int i : order) {
      const std::uint64_t offset = static_cast<std::uint64_t>(reader.imageOffset(i));
      for (int t = 0; t < MAX_TRACKS; ++t) {
        const std::uint32_t entry =
            readLe32(file.data() + offset + TRACK_TABLE_OFFSET + TRACK_ENTRY_SIZE * t);
        if (entry == 0) continue;
        const std::uint64_t start = offset + entry;
        for (std::uint64_t p = start; p + SECTOR_HEADER_SIZE <= file.size();
             p += SECTOR_HEADER_SIZE + readLe16(file.data() + p + SECTOR_DATA_SIZE_OFFSET))
          if (!reachable.insert(p).second) break;
        const std::uint32_t keys[] = {RecordWalks::idKey(0, 0, 1, 1),
                                      RecordWalks::idKey(0, 0, 2, 1)};
        FoundRecord found[2];
        walks.find(bytes, start, keys, 2, found);
      }
    }
    EXPECT_LE(walks.recordsKept(), reachable.size());
  }
}

}  // namespace
