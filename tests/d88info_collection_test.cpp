// d88info over several files, and --brief, its one line per image.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "d88_writer.h"
#include "tool_runner.h"

using namespace d88test;

namespace {

// A Disk A with MUS103 cut short at its second sector and MUS100's only
// sector gone: 5 of 7 complete, 1 damaged, 1 not cut.
ImageLayout damagedDiskA() {
  // Giving a record R 17 leaves it in the track but out of reach under its old number, so the
  // track keeps 16 records while one ID is missing.
  ImageLayout disk = standardDisk('A');
  findSector(disk, 57, 4)->r = 17;
  // MUS100 is one sector long, so losing it leaves nothing to cut and the file counts as not cut,
  // not as damaged.
  findSector(disk, 4, 1)->r = 17;
  return disk;
}

// A Disk B whose MUS201 and MUS203 hold sectors the drive could not read,
// whose MUS207 is cut short and whose MUS206 is not cut.
ImageLayout readErrorsDiskB() {
  ImageLayout disk = standardDisk('B');
  // MUS201 has sectors 1 to 3 of track 52 and MUS203 sectors 8 to 12, so these two errors fall in
  // different files and are counted as two.
  findSector(disk, 52, 1)->status = 0xB0;
  findSector(disk, 52, 9)->status = 0xA0;
  // R 8 is the second sector of MUS207, which leaves a damaged file; R 4 of track 41, below, is
  // the first of MUS206, which leaves none. That makes 8 + 2 + 1 + 1 = 12 files.
  findSector(disk, 63, 8)->r = 17;
  findSector(disk, 41, 4)->r = 17;
  findSector(disk, 30, 1)->status = 0xB0;  // in no file
  return disk;
}

// The byte stays in the image, in a record numbered 17, so the test can tell a missing sector from
// an unknown byte: even with 'B' the disk is not recognised.
ImageLayout withoutIdentification(unsigned char byte) {
  ImageLayout disk = standardDisk(byte);
  findSector(disk, 0, 16)->r = 17;
  return disk;
}

// Runs the tool on each file alone, then on all of them at once, and expects the joined output to
// be the single outputs in argument order.
TEST(D88infoBrief, OneLinePerImage) {
  ScratchDir dir;
  const struct {
    const char* path;
    std::vector<ImageLayout> images;
    std::string lines;  // without the path and its colon
  } cases[] = {
      {"b.d88", {standardDisk('B')}, "image 0: Disk B: 12 of 12 files complete\n"},
      {"a-bad.d88",
       {damagedDiskA()},
       "image 0: Disk A: 5 of 7 files complete, 1 damaged, 1 not cut\n"},
      {"b-errors.d88",
       {readErrorsDiskB()},
       "image 0: Disk B: 8 of 12 files complete, 2 with read errors, 1 damaged, 1 not cut\n"},
      {"c-and-u.d88",
       {standardDisk('C'), standardDisk('U')},
       "image 0: Disk C: 1 of 1 files complete\n"
       "image 1: Utility Vol.1: 2 of 2 files complete\n"},
      {"game.d88",
       {standardDisk(0xE5), withoutIdentification('B')},
       "image 0: not recognised: identification byte 0xE5\n"
       "image 1: not recognised: no identification sector\n"},
      {"empty.d88", {}, "no images\n"},
  };
  std::vector<std::string> all = {"--brief"};
  std::string allOut;
  for (const auto& c : cases) {
    ASSERT_TRUE(writeFile(dir.file(c.path), buildFile(c.images)));
    std::string expected;
    // Puts the path before each line, as one file can give several. Every `lines` must end in a
    // newline: without one, find returns npos, adding 1 wraps to 0, and the loop would start over
    // for ever.
    for (std::size_t start = 0; start < c.lines.size();) {
      const std::size_t end = c.lines.find('\n', start) + 1;
      expected += std::string(c.path) + ": " + c.lines.substr(start, end - start);
      start = end;
    }
    const RunResult one = runD88info({"--brief", c.path}, dir.path());
    // Damaged, unrecognised and empty inputs still give 0, because the files could be opened.
    EXPECT_EQ(one.status, 0) << c.path;
    EXPECT_EQ(one.out, expected) << "the prefix is there for one file too";
    EXPECT_EQ(one.err, "");
    all.push_back(c.path);
    allOut += expected;
  }
  const RunResult many = runD88info(all, dir.path());
  EXPECT_EQ(many.status, 0);
  EXPECT_EQ(many.out, allOut) << "no headers and no blank lines";
}

TEST(D88infoMany, EachReportHeadedAndSeparated) {
  ScratchDir dir;
  const std::string spaced = "my disks/disk b.d88";
  // These bytes are not valid UTF-8, so a tool that re-encoded or escaped paths would fail the
  // comparison. The dot also ends the last hex escape, which a hex digit would have extended.
  const std::string japanese = "\x83\x66\x83\x42\x83\x58\x83\x4E.d88";  // ディスク.d88
  // writeFile creates no directories, so this one has to be there first.
  ASSERT_EQ(mkdir(dir.file("my disks").c_str(), 0755), 0);
  ASSERT_TRUE(writeFile(dir.file(spaced), buildFile({standardDisk('B')})));
  ASSERT_TRUE(writeFile(dir.file(japanese), buildFile({damagedDiskA(), standardDisk('Z')})));
  ASSERT_TRUE(writeFile(dir.file("empty.d88"), {}));

  // The expected text is put together from runs on single files, so this test checks the headers,
  // separators and error lines, not the reports themselves.
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, {"--tracks"}, {"--map"}, {"--tracks", "--map"}}) {
    // Each file on its own, as today: no header.
    std::string expected;
    for (const std::string& path : {spaced, japanese, std::string("empty.d88")}) {
      std::vector<std::string> args = options;
      args.push_back(path);
      const RunResult one = runD88info(args, dir.path());
      ASSERT_EQ(one.status, 0);
      // rfind with position 0 looks at the start of the text only, so this says that the report
      // does not begin with the path.
      ASSERT_NE(one.out.rfind(path, 0), 0u) << "no header for one file";
      // The blank line goes before every report but the first, so none is left at the end.
      expected += (expected.empty() ? "" : "\n") + path + ":\n" + one.out;
    }

    std::vector<std::string> args = options;
    // The two paths that cannot be opened stand between good ones, to show that they add no header
    // or blank line to the output and do not stop the files after them.
    args.insert(args.end(), {spaced, "missing.d88", japanese, ".", "empty.d88"});
    const RunResult many = runD88info(args, dir.path());
    EXPECT_EQ(many.status, 1) << "two files could not be opened";
    EXPECT_EQ(many.out, expected) << "paths byte for byte, a blank line between reports";
    EXPECT_EQ(many.err,
              "d88info: cannot open missing.d88: No such file or directory\n"
              "d88info: cannot open .: Is a directory\n");
  }

  // The order differs from the one above, so the lines must follow the arguments and not a sorted
  // list. 0x5A is 'Z'.
  const RunResult brief = runD88info({"--brief", "missing.d88", japanese, spaced}, dir.path());
  EXPECT_EQ(brief.status, 1);
  EXPECT_EQ(brief.out, japanese +
                           ": image 0: Disk A: 5 of 7 files complete, 1 damaged, 1 not cut\n" +
                           japanese + ": image 1: not recognised: identification byte 0x5A\n" +
                           spaced + ": image 0: Disk B: 12 of 12 files complete\n");
  EXPECT_EQ(brief.err, "d88info: cannot open missing.d88: No such file or directory\n");
}

TEST(D88infoBrief, OptionsGoAnywhere) {
  ScratchDir dir;
  ASSERT_TRUE(writeFile(dir.file("b.d88"), buildFile({standardDisk('B')})));
  EXPECT_EQ(runD88info({"b.d88", "--brief"}, dir.path()).out,
            "b.d88: image 0: Disk B: 12 of 12 files complete\n");
  // The input is still the one entry, so the tool left nothing behind.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"b.d88"});
}

}  // namespace
