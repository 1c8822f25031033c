// d88cut's word on every file it does not cut whole: a file whose first
// sector is missing and a file cut from sectors the dump could not read each
// get a warning and status 1, while standard output stays what it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "d88_writer.h"
#include "expected_files.h"
#include "expected_texts.h"
#include "tool_runner.h"

using namespace d88test;

namespace {

struct Row {
  const char* what;
  ImageLayout disk;
  const char* diskName;
  const std::vector<ExpectedFile>& files;
  std::vector<std::string> notWritten;  // files of the list with no cut line and no file
  std::string err;
  int status;
};

std::vector<Row> rows() {
  ImageLayout lostTrack = standardDisk('A');
  lostTrack.tracks.erase(57);  // MUS103 to MUS105

  ImageLayout oneSector = standardDisk('A');
  findSector(oneSector, 4, 1)->status = 0xB0;  // MUS100 is one sector long

  ImageLayout twoOfFour = standardDisk('B');
  findSector(twoOfFour, 52, 4)->status = 0xA0;  // MUS202, sectors 4 to 7
  findSector(twoOfFour, 52, 7)->status = 0xE0;

  ImageLayout damagedToo = standardDisk('B');
  findSector(damagedToo, 53, 12)->status = 0xB0;  // MUS211, then cut short after it
  findSector(damagedToo, 53, 14)->r = 17;

  ImageLayout deletedData = standardDisk('C');
  findSector(deletedData, 4, 2)->status = 0x10;  // read normally, with a deleted-data mark
  findSector(deletedData, 4, 2)->deleted = 0x10;

  ImageLayout errorOutsideFiles = standardDisk('C');
  findSector(errorOutsideFiles, 4, 5)->status = 0xB0;  // right after MUS300's run

  ImageLayout shortFirst = standardDisk('U');
  findSector(shortFirst, 2, 1)->data.resize(255);  // MUS400

  return {
      {"a lost track",
       lostTrack,
       "Disk A",
       DISK_A_FILES,
       {"MUS103", "MUS104", "MUS105"},
       notCutWarning("MUS103") + notCutWarning("MUS104") + notCutWarning("MUS105"),
       1},
      {"a short first sector",
       shortFirst,
       "Utility Vol.1",
       UTILITY_FILES,
       {"MUS400"},
       notCutWarning("MUS400"),
       1},
      {"a read error in a one-sector file",
       oneSector,
       "Disk A",
       DISK_A_FILES,
       {},
       readErrorsWarning("MUS100", "read error in 1 of 1 sector"),
       1},
      {"read errors in two of four sectors",
       twoOfFour,
       "Disk B",
       DISK_B_FILES,
       {},
       readErrorsWarning("MUS202", "read errors in 2 of 4 sectors"),
       1},
      {"damaged and with a read error: the damage first",
       damagedToo,
       "Disk B",
       DISK_B_FILES,
       {},
       damagedWarning("MUS211", 512, 1024) +
           readErrorsWarning("MUS211", "read error in 1 of 2 sectors"),
       1},
      {"deleted data is no read error", deletedData, "Disk C", DISK_C_FILES, {}, "", 0},
      {"a read error in no file", errorOutsideFiles, "Disk C", DISK_C_FILES, {}, "", 0},
  };
}

TEST(CutWarnings, EveryFileNotCutWholeIsSaid) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.what);
    ScratchDir in, out;
    ASSERT_TRUE(writeFile(in.file("in.d88"), buildImage(row.disk)));
    const RunResult run = runD88cut({in.file("in.d88")}, out.path());
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.err, row.err);

    // Standard output holds the warnings' files all the same: a cut line
    // for each file written.
    std::string expectedOut = recognised(row.diskName);
    std::vector<std::string> names;
    for (const ExpectedFile& file : row.files) {
      if (std::count(row.notWritten.begin(), row.notWritten.end(), file.name) > 0) continue;
      expectedOut += cutting(file.name);
      names.push_back(file.name);
      Bytes expected = runContents(row.disk, file.track, file.sector, file.length);
      expected.resize(static_cast<std::size_t>(file.length), 0);
      EXPECT_EQ(readFileBytes(out.file(file.name)), expected) << file.name;
    }
    EXPECT_EQ(run.out, expectedOut);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(out.entries(), names) << "nothing else is written";
  }
}

// In a shared log each warning follows the cut line of its file.
TEST(CutWarnings, FollowTheirCutLineInASharedLog) {
  ImageLayout disk = standardDisk('A');
  findSector(disk, 4, 1)->status = 0xB0;  // MUS100
  disk.tracks.erase(57);
  ScratchDir in, out;
  ASSERT_TRUE(writeFile(in.file("in.d88"), buildImage(disk)));
  const RunResult run = runD88cut({in.file("in.d88")}, out.path(), RunOptions{true, {}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, recognised("Disk A") + cutting("DRIVER") + cutting("MUS100") +
                         readErrorsWarning("MUS100", "read error in 1 of 1 sector") +
                         cutting("MUS101") + cutting("MUS102") + notCutWarning("MUS103") +
                         notCutWarning("MUS104") + notCutWarning("MUS105"));
}

}  // namespace
