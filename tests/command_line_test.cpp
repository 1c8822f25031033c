// d88cut's command line, its errors and the recognition of the four disks.
#include <gtest/gtest.h>

#include "d88_writer.h"
#include "expected_files.h"
#include "expected_texts.h"
#include "tool_runner.h"

using namespace d88test;

namespace {

// An image whose only track is track 0 with a 256-byte sector 16 that
// starts with `byte`; recognised disks among these have nothing to cut.
ImageLayout idOnly(unsigned char byte, int dataBytes = 256) {
  // Sectors are matched by their header fields, so the record below carries C 0, H 0, R 16 and N
  // 1, whatever dataBytes says. With 128 or 0 bytes the header therefore still claims the 256
  // bytes of N 1 while less is stored.
  ImageLayout image;
  Bytes data = sectorPattern(0, 16, byte, dataBytes);
  // Overwrites the first byte of the pattern; with no data there is no element 0 to write.
  if (dataBytes > 0) data[0] = byte;
  image.tracks[0].sectors.push_back({0, 0, 16, 1, data, {}, {}});
  return image;
}

TEST(CommandLine, WrongArgumentCountPrintsUsage) {
  ScratchDir dir;
  // No argument and two arguments: the counts on either side of the one that is accepted.
  const std::vector<std::vector<std::string>> cases = {{}, {"a.d88", "b.d88"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args.size());
    const RunResult run = runD88cut(args, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, usage("d88cut"));
  }
  // Starts the same binary under a different argv[0], which shows that the usage text takes its
  // name from there and not from a constant.
  const RunResult invoked = runProgram(D88CUT_PATH, "./bin/d88cut-1.0", {}, dir.path());
  EXPECT_EQ(invoked.err, usage("./bin/d88cut-1.0")) << "the program name as invoked";
  EXPECT_TRUE(dir.entries().empty());
}

// --help and --version only as the one argument (help_version_test has
// their answers); a file of that name is reached as ./--help, and every
// other list is a file name or the usage error.
TEST(CommandLine, HelpAndVersionAsTheOnlyArgument) {
  ScratchDir dir;
  const RunResult help = runD88cut({"--help"}, dir.path());
  ASSERT_EQ(help.status, 0);

  // Now the word --help could mean the option or a file in the working folder. The image starts
  // with 'x' and is not recognised, so reading it would print nothing, which sets it apart from
  // the help text.
  ASSERT_TRUE(writeFile(dir.file("--help"), buildImage(idOnly('x'))));
  EXPECT_EQ(runD88cut({"--help"}, dir.path()).out, help.out) << "the option, not the file";
  const RunResult file = runD88cut({"./--help"}, dir.path());
  // Status 0 with no output means that the file was opened and read; a missing one would give
  // status 1 and OPEN_FAILED.
  EXPECT_EQ(file.status, 0);
  EXPECT_EQ(file.out, "");
  EXPECT_EQ(file.err, "");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help", "--version"}, {"--help", "--help"}, {"x", "--help"}}) {
    const RunResult run = runD88cut(args, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, usage("d88cut"));
  }
  const RunResult other = runD88cut({"--helps"}, dir.path());
  EXPECT_EQ(other.status, 1);
  EXPECT_EQ(other.err, OPEN_FAILED) << "any other word is a file name";
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"--help"});
}

TEST(CommandLine, UnopenableFileFails) {
  ScratchDir dir;
  // POSIX lets a directory be opened for reading, so the second path checks that it is refused
  // just like a missing file.
  for (const std::string& path : {dir.file("missing.d88"), dir.path()}) {
    SCOPED_TRACE(path);
    const RunResult run = runD88cut({path}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, OPEN_FAILED);
  }
}

TEST(CommandLine, FilesWithoutRecognisedImagesPrintNothing) {
  ScratchDir dir;
  // Input in which nothing is recognised is no error, so these cases end with status 0, unlike a
  // file that cannot be opened. 687 bytes is one short of the 688-byte image header.
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"empty file", {}},
      {"shorter than a header", Bytes(687, 0)},
      {"lower-case identification byte", buildImage(idOnly('a'))},
      {"no sector 16 on track 0", buildImage(ImageLayout{})},
      {"identification sector with no data", buildImage(idOnly('A', 0))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(writeFile(dir.file("in.d88"), c.file));
    const RunResult run = runD88cut({"in.d88"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
  }
}

TEST(CommandLine, RecognisesEachImageInFileOrder) {
  ScratchDir dir;
  ImageLayout noSector16 = idOnly('A');
  // The data still starts with 'A', so this image stays unrecognised only if the sector's number
  // is checked too; wrongHead does the same for the head.
  noSector16.tracks[0].sectors[0].r = 15;
  ImageLayout wrongHead = idOnly('B');
  wrongHead.tracks[0].sectors[0].h = 1;
  // Six of the ten images are recognised. Disks A and B come twice, so the output shows one line
  // per image, in file order, and not one per kind of disk.
  const std::vector<ImageLayout> images = {
      idOnly('U'), idOnly('x'),      idOnly('A'), noSector16,
      idOnly('B'), idOnly('C', 128),  // a short identification sector still names its disk
      wrongHead,   idOnly('B'),      idOnly(0),   idOnly('A'),
  };
  ASSERT_TRUE(writeFile(dir.file("in.d88"), buildFile(images)));
  const RunResult run = runD88cut({"in.d88"}, dir.path());
  EXPECT_EQ(run.status, 1) << "none of their files can be cut";
  EXPECT_EQ(run.out, recognised("Utility Vol.1") + recognised("Disk A") + recognised("Disk B") +
                         recognised("Disk C") + recognised("Disk B") + recognised("Disk A"));
  std::string notCut;
  // The images hold track 0 alone, so the first sector of each listed file is missing and each
  // gets a warning, image by image in the same order as the recognised lines.
  for (const auto* files :
       {&UTILITY_FILES, &DISK_A_FILES, &DISK_B_FILES, &DISK_C_FILES, &DISK_B_FILES, &DISK_A_FILES})
    for (const ExpectedFile& file : *files) notCut += notCutWarning(file.name);
  EXPECT_EQ(run.err, notCut);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"in.d88"});
}

}  // namespace
