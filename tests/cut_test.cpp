// Cutting the files of the four disks: names, exact bytes, damaged runs and
// output files that cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "d88_writer.h"
#include "expected_files.h"
#include "expected_texts.h"
#include "tool_runner.h"

using namespace d88test;

namespace {

// The lines follow the order of the list, which is the order in which the tool cuts the files, so
// the lists must not be sorted.
std::string cutLines(const std::vector<ExpectedFile>& files) {
  std::string lines;
  for (const ExpectedFile& file : files) lines += cutting(file.name);
  return lines;
}

class CutTest : public ::testing::Test {
 protected:
  // Replaces the input on each call and runs the tool with out_ as its working folder, where the
  // cut files land. EXPECT is used because ASSERT cannot return from a function that has a result.
  RunResult runOn(const std::vector<ImageLayout>& images, const RunOptions& options = {}) {
    EXPECT_TRUE(writeFile(input_, buildFile(images)));
    return runD88cut({input_}, out_.path(), options);
  }

  // Every file of `files` holds its run of `disk`, and nothing else is there.
  void expectFiles(const ImageLayout& disk, const std::vector<ExpectedFile>& files) {
    // Checks the whole folder, so a test must first remove anything it put into out_ that is not
    // in the list.
    std::vector<std::string> names;
    for (const ExpectedFile& file : files) {
      SCOPED_TRACE(file.name);
      names.push_back(file.name);
      const Bytes expected = runContents(disk, file.track, file.sector, file.length);
      // Guards against a fixture too short for its file, which would make the comparison below
      // meaningless. A failure leaves this helper but not the test that called it.
      ASSERT_EQ(static_cast<int>(expected.size()), file.length)
          << "the fixture holds the whole run";
      EXPECT_EQ(readFileBytes(out_.file(file.name)), expected);
    }
    // The lists are in cutting order, while entries() is compared by sorted name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(out_.entries(), names);
  }

  // Input and output are kept in separate folders so that the input does not turn up among the cut
  // files.
  ScratchDir in_;
  ScratchDir out_;
  // Built from in_, so it must be declared after it.
  std::string input_ = in_.file("in.d88");
};

TEST_F(CutTest, CutsEveryFileOfEachDisk) {
  const struct {
    unsigned char id;
    const char* name;
    const std::vector<ExpectedFile>& files;
  } disks[] = {
      {'A', "Disk A", DISK_A_FILES},
      {'B', "Disk B", DISK_B_FILES},  // MUS205 runs on to track 53, head 1
      {'C', "Disk C", DISK_C_FILES},
      {'U', "Utility Vol.1", UTILITY_FILES},
  };
  for (const auto& d : disks) {
    SCOPED_TRACE(d.name);
    const ImageLayout disk = standardDisk(d.id);
    const RunResult run = runOn({disk});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, recognised(d.name) + cutLines(d.files));
    EXPECT_EQ(run.err, "");
    expectFiles(disk, d.files);
    // All four disks use the one out_ of this test; files left from one disk would fail the next
    // disk's check.
    for (const std::string& name : out_.entries()) std::filesystem::remove(out_.file(name));
  }
}

TEST_F(CutTest, CutsEveryRecognisedImageOfAFile) {
  const ImageLayout utility = standardDisk('U');
  const ImageLayout other = standardDisk('Z');
  const ImageLayout diskA = standardDisk('A');
  ImageLayout firstC = standardDisk('C');
  const ImageLayout laterC = standardDisk('C', "SECOND");
  // Gives the first Disk C other contents than the later one, so that it can be told which of the
  // two wrote MUS300.
  for (auto& [index, track] : firstC.tracks)
    for (SectorLayout& s : track.sectors) s.data = sectorPattern(index, s.r, 'c');
  // The loop above also overwrote the identification byte of sector 16, at index 15; without it
  // the image would no longer be recognised as Disk C.
  firstC.tracks[0].sectors[15].data[0] = 'C';

  // The 'Z' image is not one of the four disks and must be passed over without a line, with the
  // images after it still cut.
  const RunResult run = runOn({utility, other, diskA, firstC, laterC});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, recognised("Utility Vol.1") + cutLines(UTILITY_FILES) + recognised("Disk A") +
                         cutLines(DISK_A_FILES) + recognised("Disk C") + cutLines(DISK_C_FILES) +
                         recognised("Disk C") + cutLines(DISK_C_FILES));
  std::map<std::string, Bytes> expected;  // a later image's file replaces an earlier one
  // firstC is not const like the others, and the pairs in the list must have one type, hence its
  // cast.
  for (const auto& [disk, files] :
       {std::pair{&utility, &UTILITY_FILES}, std::pair{&diskA, &DISK_A_FILES},
        std::pair{static_cast<const ImageLayout*>(&firstC), &DISK_C_FILES},
        std::pair{&laterC, &DISK_C_FILES}})
    for (const ExpectedFile& file : *files)
      expected[file.name] = runContents(*disk, file.track, file.sector, file.length);
  std::vector<std::string> names;
  // The map iterates in name order, so names needs no sorting.
  for (const auto& [name, bytes] : expected) {
    names.push_back(name);
    EXPECT_EQ(readFileBytes(out_.file(name)), bytes) << name;
  }
  EXPECT_EQ(out_.entries(), names);
  // If the two disks held the same bytes, the check of the replacement would prove nothing.
  EXPECT_NE(runContents(firstC, 4, 1, 1024), runContents(laterC, 4, 1, 1024));
}

TEST_F(CutTest, MissingSectorsSkipOrDamageCuts) {
  ImageLayout diskA = standardDisk('A');
  // Offset 0 marks a track as absent. DRIVER starts on track 1 and stands first in the list, so
  // the expected files below begin at the second entry.
  diskA.trackOffsets[1] = 0;  // no DRIVER
  const RunResult a = runOn({diskA});
  EXPECT_EQ(a.status, 1);
  EXPECT_EQ(a.out, recognised("Disk A") + cutLines(std::vector<ExpectedFile>(
                                              DISK_A_FILES.begin() + 1, DISK_A_FILES.end())));
  EXPECT_EQ(a.err, notCutWarning("DRIVER"));
  expectFiles(diskA, std::vector<ExpectedFile>(DISK_A_FILES.begin() + 1, DISK_A_FILES.end()));
}

// MUS205 loses its last sector (track 53, sector 1): it is still written with
// its full length, zero-filled where the run stopped, and the run says so.
TEST_F(CutTest, DamagedRunIsZeroFilledAndReported) {
  ImageLayout diskB = standardDisk('B');
  // Renumbering the record hides it from a search for sector 1. MUS205 runs over track 52, sectors
  // 15 and 16, and this one: 3 x 256 = 768 bytes, of which 512 are left.
  findSector(diskB, 53, 1)->r = 17;
  // The first option sends both outputs to one log, so run.out also holds the warnings and their
  // place can be checked.
  const RunResult run = runOn({diskB}, RunOptions{true, {}});
  EXPECT_EQ(run.status, 1);
  std::string expected = recognised("Disk B");
  for (const ExpectedFile& file : DISK_B_FILES) {
    expected += cutting(file.name);
    if (file.name == "MUS205") expected += damagedWarning("MUS205", 512, 768);
  }
  EXPECT_EQ(run.out, expected) << "the warning follows its cut line in a shared log";

  // Takes the two sectors that are left, then pads with 256 zeros to the full 768.
  Bytes mus205 = runContents(diskB, 52, 15, 512);
  mus205.resize(768, 0);
  EXPECT_EQ(readFileBytes(out_.file("MUS205")), mus205);
  EXPECT_EQ(readFileBytes(out_.file("MUS206")), runContents(diskB, 41, 4, 1280))
      << "the run goes on";
}

TEST_F(CutTest, ShortFirstSectorIsNotCut) {
  ImageLayout diskC = standardDisk('C');
  // One byte short of a sector is enough to count as missing. At the start of a run this means no
  // file at all, whereas MUS205 above, which loses its last sector, is padded.
  findSector(diskC, 4, 1)->data.resize(255);
  const RunResult run = runOn({diskC});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, recognised("Disk C"));
  EXPECT_EQ(run.err, notCutWarning("MUS300"));
  EXPECT_TRUE(out_.entries().empty());
}

TEST_F(CutTest, NameTakenByADirectoryIsReportedAndKept) {
  ASSERT_TRUE(std::filesystem::create_directory(out_.file("MUS400")));
  const ImageLayout utility = standardDisk('U');
  const RunResult run = runOn({utility});
  EXPECT_EQ(run.status, 1);
  // The cut line is printed for MUS400 too, although its write fails; standard error alone tells
  // that it was not written.
  EXPECT_EQ(run.out, recognised("Utility Vol.1") + cutLines(UTILITY_FILES));
  EXPECT_EQ(run.err, "error: cannot write MUS400: Is a directory\n");
  EXPECT_TRUE(std::filesystem::is_directory(out_.file("MUS400")));
  EXPECT_EQ(out_.entries(), (std::vector<std::string>{"MUS400", "MUS401"}))
      << "no temporary file left";
  EXPECT_EQ(readFileBytes(out_.file("MUS401")), runContents(utility, 4, 1, 768));
}

// Under a file-size limit the 4,096-byte DRIVER cannot be written: the earlier
// DRIVER stays as it was, and the smaller files are still cut.
TEST_F(CutTest, FailedWriteKeepsTheEarlierFile) {
  const Bytes earlier = {'o', 'l', 'd'};
  ASSERT_TRUE(writeFile(out_.file("DRIVER"), earlier));
  const ImageLayout diskA = standardDisk('A');
  // The limit of 2,048 bytes lies between DRIVER's 4,096 and the sizes of the other files. On
  // POSIX, passing such a limit raises SIGXFSZ, which by default ends the process, so the status
  // and message below also show that the tool outlives it.
  const RunResult run = runOn({diskA}, RunOptions{false, 2048});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, recognised("Disk A") + cutLines(DISK_A_FILES));
  EXPECT_EQ(run.err, "error: cannot write DRIVER: File too large\n");
  EXPECT_EQ(readFileBytes(out_.file("DRIVER")), earlier);
  // The earlier DRIVER is not a file of this run, and expectFiles accepts no extra entries.
  std::filesystem::remove(out_.file("DRIVER"));
  expectFiles(diskA, std::vector<ExpectedFile>(DISK_A_FILES.begin() + 1, DISK_A_FILES.end()));
}

// A temporary name that is taken, by a file or anything else, is never
// written through: the cut takes the next fresh name.
TEST_F(CutTest, TemporaryFilesTakeFreshNames) {
  const Bytes stray = {'k', 'e', 'e', 'p'};
  // Takes the first two names of the sequence, one by a file and one by a directory, so the cut
  // has to step over both kinds.
  ASSERT_TRUE(writeFile(out_.file(".MUS300.d88cut-0.tmp"), stray));
  ASSERT_TRUE(std::filesystem::create_directory(out_.file(".MUS300.d88cut-1.tmp")));
  const ImageLayout diskC = standardDisk('C');
  const RunResult run = runOn({diskC});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(readFileBytes(out_.file(".MUS300.d88cut-0.tmp")), stray);
  EXPECT_EQ(readFileBytes(out_.file("MUS300")), runContents(diskC, 4, 1, 1024));
  EXPECT_EQ(out_.entries(),
            (std::vector<std::string>{".MUS300.d88cut-0.tmp", ".MUS300.d88cut-1.tmp", "MUS300"}));
}

TEST_F(CutTest, ExistingFilesAreReplaced) {
  // Longer than the 1,024 bytes of the new MUS300, so an old tail left behind by writing in place
  // would show.
  ASSERT_TRUE(writeFile(out_.file("MUS300"), Bytes(5000, 'x')));
  const ImageLayout diskC = standardDisk('C');
  const RunResult run = runOn({diskC});
  EXPECT_EQ(run.status, 0);
  expectFiles(diskC, DISK_C_FILES);
}

}  // namespace
