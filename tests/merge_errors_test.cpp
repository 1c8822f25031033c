// d88merge: the plain form it writes, mending a real cut, and every error,
// none of which writes anything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <utility>

#include "d88_writer.h"
#include "expected_files.h"
#include "tool_runner.h"

using namespace d88test;

namespace {

// A D88 file already in plain form is written back byte for byte, and so
// is what d88merge writes.
TEST(MergeForm, PlainDumpsComeBackAsTheyAre) {
  ImageLayout odd = standardDisk('Z', "ODD");
  odd.mediaType = 0x20;
  odd.writeProtect = 0x10;
  for (int t = 20; t < 30; ++t) odd.tracks.erase(t);
  odd.tracks[101].sectors.push_back({50, 1, 1, 3, Bytes(1024, 1), {}, {}});
  odd.tracks[7].sectors[3].status = 0xB0;
  const struct {
    const char* what;
    std::vector<ImageLayout> images;
  } cases[] = {
      {"Disk A", {standardDisk('A', "A")}},
      {"Disk B", {standardDisk('B', "B")}},
      {"Disk C", {standardDisk('C', "C")}},
      {"Utility Vol.1", {standardDisk('U', "U")}},
      {"several images, one with gaps and a read error",
       {standardDisk('U'), odd, standardDisk('A')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const Bytes dump = buildFile(c.images);
    ASSERT_TRUE(writeFile(dir.file("in.d88"), dump));
    const RunResult run = runD88merge({"-o", "out.d88", "in.d88"}, dir.path());
    EXPECT_EQ(run.status, c.images.size() == 3 ? 1 : 0) << run.err;
    EXPECT_EQ(readFileBytes(dir.file("out.d88")), dump);
    EXPECT_EQ(runD88merge({"-o", "again.d88", "out.d88"}, dir.path()).status, run.status);
    EXPECT_EQ(readFileBytes(dir.file("again.d88")), dump);
  }
}

// What the merge of a file that is not in plain form gives: tracks back to
// back in index order, counts and sizes set, and the last line of each
// image what d88info --brief says of the written file.
TEST(MergeForm, OtherDumpsAreWrittenPlain) {
  ImageLayout a = standardDisk('A');
  a.trackOffsets[3] = 0;             // absent, though its records are stored
  a.tracks[5].sectors[0].count = 0;  // the walk goes on over counts that do not end it
  a.tracks[5].sectors[1].count = 3;
  a.trackOffsets[10] = 688 + 11 * 4352;  // tracks 10 and 11 stored the other way round
  a.trackOffsets[11] = 688 + 10 * 4352;
  ImageLayout b = standardDisk('B');
  removeSector(b, 52, 1);
  ScratchDir dir;
  ASSERT_TRUE(writeFile(dir.file("in.d88"), buildFile({a, b})));
  const RunResult run = runD88merge({"-o", "out.d88", "in.d88"}, dir.path());
  EXPECT_EQ(run.status, 1) << "the merged Disk B is not whole";
  std::string verdicts;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("  ", 0) == 0 && line.rfind("  track ", 0) != 0)
      verdicts += "out.d88: image " + std::to_string(verdicts.empty() ? 0 : 1) + ": " +
                  line.substr(2) + "\n";
  EXPECT_EQ(runD88info({"--brief", "out.d88"}, dir.path()).out, verdicts);
  EXPECT_NE(verdicts.find("image 0: Disk A: 7 of 7 files complete\n"), std::string::npos);
  EXPECT_NE(verdicts.find("image 1: Disk B: 11 of 12 files complete, 1 not cut\n"),
            std::string::npos);

  // Laid out anew, as the fixture writer lays out the tracks that are left.
  a.tracks.erase(3);
  a.trackOffsets.clear();
  for (SectorLayout& sector : a.tracks[5].sectors) sector.count.reset();
  std::swap(a.tracks[10], a.tracks[11]);
  EXPECT_EQ(readFileBytes(dir.file("out.d88")), buildFile({a, b}));
}

// Two dumps of Disk A, each broken where the other is whole: d88cut cuts
// every file of the merge, identical to the undamaged disk's.
TEST(MergeForm, MendsWhatD88cutCuts) {
  const ImageLayout whole = standardDisk('A', "DISK A");
  ImageLayout first = whole;
  findSector(first, 1, 7)->status = 0xB0;  // DRIVER
  removeSector(first, 57, 4);              // MUS103
  first.tracks.erase(45);                  // MUS102
  ImageLayout second = whole;
  findSector(second, 43, 12)->data.resize(20);  // MUS101
  removeSector(second, 57, 8);                  // MUS104
  findSector(second, 4, 1)->status = 0xE0;      // MUS100
  ScratchDir dir;
  ASSERT_TRUE(writeFile(dir.file("a.d88"), buildImage(first)));
  ASSERT_TRUE(writeFile(dir.file("b.d88"), buildImage(second)));
  ASSERT_TRUE(writeFile(dir.file("whole.d88"), buildImage(whole)));
  const RunResult run = runD88merge({"-o", "out.d88", "a.d88", "b.d88"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("  Disk A: 7 of 7 files complete\nwrote out.d88\n"), std::string::npos)
      << run.out;

  ScratchDir mended;
  ScratchDir original;
  EXPECT_EQ(runD88cut({dir.file("out.d88")}, mended.path()).status, 0);
  EXPECT_EQ(runD88cut({dir.file("whole.d88")}, original.path()).status, 0);
  ASSERT_EQ(mended.entries().size(), DISK_A_FILES.size());
  ASSERT_EQ(mended.entries(), original.entries());
  for (const std::string& name : mended.entries())
    EXPECT_EQ(readFileBytes(mended.file(name)), readFileBytes(original.file(name))) << name;
}

// Every error: status 1, a message on standard error alone, and nothing
// written; an OUT that was there is untouched.
// A dump that holds nothing but zeros, bar the identification byte: two of
// them agree on every other sector, yet they are different disks.
ImageLayout blank(unsigned char identificationByte) {
  ImageLayout disk = standardDisk(identificationByte);
  for (auto& [index, track] : disk.tracks)
    for (SectorLayout& sector : track.sectors) sector.data.assign(sector.data.size(), 0);
  findSector(disk, 0, 16)->data[0] = identificationByte;
  return disk;
}

TEST(MergeErrors, WriteNothing) {
  ImageLayout other = standardDisk('B');
  for (auto& [index, track] : other.tracks)
    for (SectorLayout& sector : track.sectors) sector.data[100] ^= 0x55;
  const std::vector<std::pair<std::string, Bytes>> files = {
      {"b.d88", buildImage(standardDisk('B'))},
      {"copy.d88", buildImage(standardDisk('B'))},
      {"blank-a.d88", buildImage(blank('A'))},
      {"blank-b.d88", buildImage(blank('B'))},
      {"blank-z.d88", buildImage(blank('Z'))},
      {"other.d88", buildImage(other)},
      {"two.d88", buildFile({standardDisk('B'), standardDisk('C')})},
      {"none.d88", {}},
      {"out.d88", Bytes(10, 0x33)},
  };
  const struct {
    std::vector<std::string> args;
    std::string err;
    bool usage = false;  // the usage follows the message
  } cases[] = {
      {{}, "d88merge: no DUMP given\n", true},
      {{"-o"}, "d88merge: -o needs a file\n", true},
      {{"b.d88", "-o"}, "d88merge: -o needs a file\n", true},
      {{"-o", "out.d88"}, "d88merge: no DUMP given\n", true},
      {{"-o", "x.d88", "-o", "y.d88", "b.d88"}, "d88merge: -o is given twice\n", true},
      {{"--bogus", "b.d88"}, "d88merge: unknown option --bogus\n", true},
      {{"b.d88", "-x"}, "d88merge: unknown option -x\n", true},
      {{"-o", "out.d88", "b.d88", "missing.d88"},
       "d88merge: cannot open missing.d88: No such file or directory\n"},
      {{"-o", "out.d88", "b.d88", "."}, "d88merge: cannot open .: Is a directory\n"},
      {{"-o", "b.d88", "b.d88"}, "d88merge: b.d88 is one of the dumps\n"},
      {{"-o", "./b.d88", "two.d88", "b.d88"}, "d88merge: ./b.d88 is one of the dumps\n"},
      {{"-o", "hard.d88", "b.d88"}, "d88merge: hard.d88 is one of the dumps\n"},
      {{"-o", "soft.d88", "b.d88"}, "d88merge: soft.d88 is one of the dumps\n"},
      {{"-o", "out.d88", "b.d88", "two.d88"},
       "d88merge: two.d88 holds 2 images, b.d88 holds 1 image\n"},
      {{"-o", "out.d88", "two.d88", "b.d88"},
       "d88merge: b.d88 holds 1 image, two.d88 holds 2 images\n"},
      {{"-o", "out.d88", "none.d88", "b.d88"}, "d88merge: none.d88 holds no images\n"},
      {{"-o", "out.d88", "none.d88"}, "d88merge: none.d88 holds no images\n"},
      {{"-o", "out.d88", "b.d88", "other.d88"},
       "d88merge: image 0 of other.d88 is not a dump of the disk in b.d88: 0 of 1280 sectors "
       "agree\n"},
      {{"-o", "nowhere/out.d88", "b.d88"},
       "d88merge: cannot write nowhere/out.d88: No such file or directory\n"},
      {{"-o", "out.d88", "b.d88", "b.d88"}, "d88merge: b.d88 is given twice\n"},
      {{"-o", "out.d88", "b.d88", "two.d88", "./b.d88"}, "d88merge: ./b.d88 is given twice\n"},
      {{"-o", "out.d88", "b.d88", "hard.d88"}, "d88merge: hard.d88 is given twice\n"},
      {{"-o", "out.d88", "soft.d88", "b.d88"}, "d88merge: b.d88 is given twice\n"},
      {{"-o", "out.d88", "b.d88", "copy.d88"},
       "d88merge: copy.d88 holds the same bytes as b.d88\n"},
      {{"-o", "out.d88", "blank-a.d88", "blank-b.d88"},
       "d88merge: image 0 of blank-b.d88 is not a dump of the disk in blank-a.d88: Disk B, not "
       "Disk A\n"},
      {{"-o", "out.d88", "blank-z.d88", "blank-a.d88", "blank-b.d88"},
       "d88merge: image 0 of blank-b.d88 is not a dump of the disk in blank-a.d88: Disk B, not "
       "Disk A\n"},
      {{"-o", "-", "b.d88"}, "d88merge: OUT cannot be standard output, which carries the report\n"},
      {{"-o", "/dev/stdout", "b.d88"},
       "d88merge: OUT cannot be standard output, which carries the report\n"},
      {{"-o", "folder", "b.d88"}, "d88merge: cannot write folder: Is a directory\n"},
      {{"-o", "folder-link", "b.d88"}, "d88merge: cannot write folder-link: Is a directory\n"},
      {{"-o", "loop", "b.d88"}, "d88merge: cannot write loop: Too many levels of symbolic links\n"},
  };
  std::string usage;
  {
    ScratchDir dir;
    usage = runD88merge({"--help"}, dir.path()).out;
    ASSERT_EQ(usage.rfind("Usage: d88merge [--json] [-o OUT] DUMP...\n", 0), 0u);
  }
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    SCOPED_TRACE(shown);
    ScratchDir dir;
    for (const auto& [name, bytes] : files) ASSERT_TRUE(writeFile(dir.file(name), bytes));
    ASSERT_EQ(link(dir.file("b.d88").c_str(), dir.file("hard.d88").c_str()), 0);
    ASSERT_EQ(symlink("b.d88", dir.file("soft.d88").c_str()), 0);
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("folder")));
    ASSERT_EQ(symlink("folder", dir.file("folder-link").c_str()), 0);
    ASSERT_EQ(symlink("loop", dir.file("loop").c_str()), 0);
    const std::vector<std::string> before = dir.entries();
    const RunResult run = runD88merge(c.args, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.usage ? c.err + usage : c.err);
    EXPECT_EQ(dir.entries(), before) << "no file made, none removed";
    EXPECT_EQ(readFileBytes(dir.file("out.d88")), Bytes(10, 0x33));
    EXPECT_EQ(readFileBytes(dir.file("b.d88")), files[0].second);
  }
}

TEST(MergeErrors, FewSharedSectorsDoNotJudgeTheDisk) {
  // Fifteen sectors held good by both, none agreeing: too few to judge.
  ImageLayout first;
  ImageLayout second;
  for (int r = 1; r <= 15; ++r) {
    first.tracks[3].sectors.push_back({1, 1, r, 1, Bytes(256, 1), {}, {}});
    second.tracks[3].sectors.push_back({1, 1, r, 1, Bytes(256, 2), {}, {}});
  }
  ScratchDir dir;
  ASSERT_TRUE(writeFile(dir.file("a.d88"), buildImage(first)));
  ASSERT_TRUE(writeFile(dir.file("b.d88"), buildImage(second)));
  EXPECT_EQ(runD88merge({"a.d88", "b.d88"}, dir.path())
                .out.rfind("image 0: 15 sectors: 0 clean, 0 "
                           "recovered, 0 voted, 15 contested",
                           0),
            0u);
  // Sixteen, eight agreeing: half is enough.
  first.tracks[3].sectors.push_back({1, 1, 16, 1, Bytes(256, 1), {}, {}});
  second.tracks[3].sectors.push_back({1, 1, 16, 1, Bytes(256, 2), {}, {}});
  for (int r = 0; r < 8; ++r)
    second.tracks[3].sectors[static_cast<std::size_t>(r)].data = Bytes(256, 1);
  ASSERT_TRUE(writeFile(dir.file("a.d88"), buildImage(first)));
  ASSERT_TRUE(writeFile(dir.file("b.d88"), buildImage(second)));
  EXPECT_EQ(runD88merge({"a.d88", "b.d88"}, dir.path()).err, "");
  // Sixteen, seven agreeing: not the same disk.
  second.tracks[3].sectors[7].data = Bytes(256, 2);
  ASSERT_TRUE(writeFile(dir.file("b.d88"), buildImage(second)));
  EXPECT_EQ(
      runD88merge({"a.d88", "b.d88"}, dir.path()).err,
      "d88merge: image 0 of b.d88 is not a dump of the disk in a.d88: 7 of 16 sectors agree\n");
}

}  // namespace
