// d88merge: OUT written where the user means (through a link, straight to a
// device or FIFO), and a status that says whether the merged disk is whole
// and the merged track order keeps each record's rank.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>

#include "d88/d88_reader.h"
#include "d88_writer.h"
#include "tool_runner.h"

using namespace d88test;
namespace fs = std::filesystem;

namespace {

// The read end of a FIFO, opened before d88merge runs so that its open for
// writing does not wait. What it writes fits the FIFO's buffer, so it is read
// once d88merge has ended; a writer that never opened it leaves it empty.
class FifoReader {
 public:
  explicit FifoReader(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK)) {}
  ~FifoReader() {
    if (fd_ >= 0) close(fd_);
  }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  Bytes bytes() const {
    Bytes bytes;
    unsigned char piece[4096];
    for (ssize_t got; fd_ >= 0 && (got = read(fd_, piece, sizeof piece)) > 0;)
      bytes.insert(bytes.end(), piece, piece + got);
    return bytes;
  }

 private:
  int fd_;
};

struct OutRow {
  const char* what;
  bool needsRoot;
  // Makes OUT (named "out") in `dir`; returns where the merged bytes must land.
  std::function<std::string(const ScratchDir& dir)> make;
  std::vector<std::string> entries;                  // of the folder afterwards
  std::function<void(const ScratchDir& dir)> check;  // what else must hold afterwards
};

std::vector<OutRow> outRows() {
  const auto isLink = [](const ScratchDir& dir) {
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.file("out")))) << "the link is kept";
  };
  return {
      {"a new file",
       false,
       [](const ScratchDir& dir) { return dir.file("out"); },
       {"c.d88", "out"},
       [](const ScratchDir&) {}},
      {"a symbolic link to a file in another folder",
       false,
       [](const ScratchDir& dir) {
         fs::create_directory(dir.file("sub"));
         EXPECT_TRUE(writeFile(dir.file("sub/target"), Bytes(10, 1)));
         fs::create_symlink("sub/target", dir.file("out"));
         return dir.file("sub/target");
       },
       {"c.d88", "out", "sub"},
       [isLink](const ScratchDir& dir) {
         isLink(dir);
         EXPECT_EQ(fs::directory_iterator(dir.file("sub"))->path().filename(), "target")
             << "the temporary file went beside the target and is gone";
       }},
      {"a link to a link to a file not there yet",
       false,
       [](const ScratchDir& dir) {
         fs::create_symlink("middle", dir.file("out"));
         fs::create_symlink(dir.file("target"), dir.file("middle"));
         return dir.file("target");
       },
       {"c.d88", "middle", "out", "target"},
       [isLink](const ScratchDir& dir) {
         isLink(dir);
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.file("middle"))));
       }},
      {"a FIFO",
       false,
       [](const ScratchDir& dir) {
         EXPECT_EQ(mkfifo(dir.file("out").c_str(), 0600), 0);
         return dir.file("out");
       },
       {"c.d88", "out"},
       [](const ScratchDir& dir) { EXPECT_TRUE(fs::is_fifo(dir.file("out"))); }},
      {"a character device like /dev/null",
       true,
       [](const ScratchDir& dir) {
         EXPECT_EQ(mknod(dir.file("out").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         return std::string();  // the bytes vanish
       },
       {"c.d88", "out"},
       [](const ScratchDir& dir) { EXPECT_TRUE(fs::is_character_file(dir.file("out"))); }},
  };
}

// Disk C cut down to its identification track and MUS300's: small enough for
// a FIFO's buffer, and plain, so that it merges into itself.
ImageLayout smallDiskC() {
  const ImageLayout disk = standardDisk('C', "C");
  ImageLayout small = disk;
  small.tracks.clear();
  small.tracks[0] = disk.tracks.at(0);
  small.tracks[4] = disk.tracks.at(4);
  return small;
}

TEST(MergeOut, IsWrittenWhereOutLeads) {
  const Bytes dump = buildImage(smallDiskC());
  ASSERT_LT(dump.size(), 65536u) << "fits a FIFO's buffer";
  for (const OutRow& row : outRows()) {
    SCOPED_TRACE(row.what);
    if (row.needsRoot && geteuid() != 0) {
      std::cout << "[ SKIPPED  ] row \"" << row.what << "\": mknod needs root\n";
      continue;
    }
    ScratchDir dir;
    ASSERT_TRUE(writeFile(dir.file("c.d88"), dump));
    const std::string lands = row.make(dir);
    std::unique_ptr<FifoReader> fifo;
    if (fs::is_fifo(dir.file("out"))) fifo = std::make_unique<FifoReader>(dir.file("out"));
    const RunResult run = runD88merge({"-o", "out", "c.d88"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "image 0: 32 sectors: 32 clean, 0 recovered, 0 voted, 0 contested, 0 unresolved\n"
              "  Disk C: 1 of 1 files complete\n"
              "wrote out\n");
    if (fifo != nullptr) {
      EXPECT_EQ(fifo->bytes(), dump);
    } else if (!lands.empty()) {
      EXPECT_EQ(readFileBytes(lands), dump);
    }
    EXPECT_EQ(dir.entries(), row.entries) << "no temporary file left, nothing else made";
    EXPECT_EQ(readFileBytes(dir.file("c.d88")), dump);
    row.check(dir);
  }
}

ImageLayout named(ImageLayout disk, const std::string& name) {
  disk.name = name;
  return disk;
}

// A sector that no dump holds leaves a recognised disk damaged: no record
// is unsettled, yet the status says the disk is not whole.
TEST(MergeStatus, SaysWhenARecognisedDiskIsNotWhole) {
  ImageLayout first = named(standardDisk('A'), "FIRST");
  ImageLayout second = named(standardDisk('A'), "SECOND");
  removeSector(first, 57, 4);  // MUS103
  removeSector(second, 57, 4);
  findSector(second, 20, 1)->status = 0xB0;  // in no file, recovered from the first
  ScratchDir dir;
  ASSERT_TRUE(writeFile(dir.file("a.d88"), buildImage(first)));
  ASSERT_TRUE(writeFile(dir.file("b.d88"), buildImage(second)));
  const RunResult run = runD88merge({"-o", "out.d88", "a.d88", "b.d88"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "image 0: 1279 sectors: 1279 clean, 0 recovered, 0 voted, 0 contested, 0 unresolved\n"
            "  Disk A: 6 of 7 files complete, 1 damaged\n"
            "wrote out.d88\n");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a.d88", "b.d88", "out.d88"}))
      << "OUT is still written";

  // Any other image may be as it is.
  ImageLayout other = named(standardDisk('Z'), "OTHER");
  removeSector(other, 57, 4);
  ASSERT_TRUE(writeFile(dir.file("z.d88"), buildImage(other)));
  EXPECT_EQ(runD88merge({"z.d88"}, dir.path()).status, 0);
}

// The merged track keeps each record's rank: the second R 5 that only b.d88
// holds goes after the first R 5, so that a reader still finds a.d88's.
TEST(MergeOrder, KeepsEachRecordsRank) {
  const ImageLayout clean = standardDisk('B', "A");
  ImageLayout twice = standardDisk('B', "B");
  std::vector<SectorLayout>& track = twice.tracks[10].sectors;
  SectorLayout badCopy = track[4];  // R 5
  badCopy.status = 0xB0;
  SectorLayout goodCopy = track[4];
  goodCopy.data = sectorPattern(10, 5, 'b');
  track.erase(track.begin() + 4);
  track.insert(track.begin() + 3, badCopy);   // R 1-3, R 5, R 4, ...
  track.insert(track.begin() + 5, goodCopy);  // ... R 5, R 6-16
  ScratchDir dir;
  ASSERT_TRUE(writeFile(dir.file("a.d88"), buildImage(clean)));
  ASSERT_TRUE(writeFile(dir.file("b.d88"), buildImage(twice)));
  const RunResult run = runD88merge({"-o", "out.d88", "a.d88", "b.d88"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "image 0: 1281 sectors: 1280 clean, 1 recovered, 0 voted, 0 contested, 0 unresolved\n"
            "  track 10: C 5 H 0 R 5 N 1 #2: recovered from b.d88 (a.d88: missing)\n"
            "  Disk B: 12 of 12 files complete\n"
            "wrote out.d88\n");

  D88Reader merged;
  ASSERT_TRUE(merged.open(dir.file("out.d88").c_str()));
  ASSERT_TRUE(merged.selectImage(0));
  std::vector<unsigned char> r5(256);
  ASSERT_EQ(merged.readSector(10, 5, 0, 5, 1, r5.data(), 256), 256);
  EXPECT_EQ(r5, findSector(clean, 10, 5)->data) << "a reader finds the copy kept for rank 0";

  const RunResult again = runD88merge({"out.d88", "a.d88", "b.d88"}, dir.path());
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out.rfind("image 0: 1281 sectors: 1281 clean, 0 recovered, 0 voted, 0 "
                            "contested, 0 unresolved\n",
                            0),
            0u)
      << again.out;
}

}  // namespace
