// The tools on files of other formats than D88: d88cut cuts an HFE file as
// it cuts the same disk as D88, d88info says the format and otherwise
// reports the disk alike, and d88merge writes OUT in the format asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d88_writer.h"
#include "tool_runner.h"

using namespace d88test;

namespace {

// A disk as d88merge -o disk.hfe writes it, beside the D88 it came from.
struct Converted {
  ScratchDir dir;
  std::string d88, hfe;
};

void convert(const ImageLayout& disk, Converted& files) {
  files.d88 = files.dir.file("disk.d88");
  files.hfe = files.dir.file("disk.hfe");
  ASSERT_TRUE(writeFile(files.d88, buildImage(disk)));
  // A disk with a read error merges with status 1, and is written all the same.
  const RunResult run = runD88merge({"-o", files.hfe, files.d88}, files.dir.path());
  ASSERT_EQ(run.err, "");
  ASSERT_EQ(readFileBytes(files.hfe).size(), 1004544u);
}

TEST(FormatsTools, D88cutCutsAnHfeAsTheSameDiskAsD88) {
  ImageLayout disk = standardDisk('A');
  findSector(disk, 4, 1)->status = 0xB0;  // a file with a read error: its warning too
  Converted files;
  convert(disk, files);
  ScratchDir fromD88, fromHfe;
  const RunResult d88 = runD88cut({files.d88}, fromD88.path());
  const RunResult hfe = runD88cut({files.hfe}, fromHfe.path());
  EXPECT_EQ(hfe.status, d88.status);
  EXPECT_EQ(hfe.out, d88.out);
  EXPECT_EQ(hfe.err, d88.err);
  ASSERT_EQ(fromHfe.entries(), fromD88.entries());
  EXPECT_GT(fromD88.entries().size(), 1u);
  for (const std::string& name : fromD88.entries())
    EXPECT_EQ(readFileBytes(fromHfe.file(name)), readFileBytes(fromD88.file(name))) << name;
}

TEST(FormatsTools, D88infoSaysTheFormatAndReportsTheDiskAlike) {
  Converted files;
  convert(standardDisk('A'), files);  // no name, which HFE does not keep
  for (const std::vector<std::string>& scope :
       {std::vector<std::string>{}, {"--tracks", "--map"}}) {
    std::vector<std::string> args = scope;
    args.push_back("disk.d88");
    const RunResult d88 = runD88info(args, files.dir.path());
    args.back() = "disk.hfe";
    const RunResult hfe = runD88info(args, files.dir.path());
    EXPECT_EQ(hfe.status, 0);
    EXPECT_EQ(hfe.out, "format: HFE v1\n" + d88.out);
    EXPECT_EQ(d88.out.rfind("image 0: offset 0", 0), 0u) << "a D88 report has no format line";
  }
  const RunResult d88 = runD88info({"--json", "--tracks", "disk.d88"}, files.dir.path());
  const RunResult hfe = runD88info({"--json", "--tracks", "disk.hfe"}, files.dir.path());
  const std::string d88Start = "{\"path\":\"disk.d88\",";
  ASSERT_EQ(d88.out.rfind(d88Start + "\"images\":", 0), 0u) << d88.out.substr(0, 60);
  EXPECT_EQ(hfe.out,
            "{\"path\":\"disk.hfe\",\"format\":\"hfe\"," + d88.out.substr(d88Start.size()));
  const RunResult brief = runD88info({"--brief", "disk.d88", "disk.hfe"}, files.dir.path());
  EXPECT_EQ(brief.out,
            "disk.d88: image 0: Disk A: 7 of 7 files complete\n"
            "disk.hfe: image 0: Disk A: 7 of 7 files complete\n");
}

TEST(FormatsTools, TheD88HeaderComesFirst) {
  ScratchDir dir;
  // A D88 whose disk name is an HFE signature is a D88.
  ASSERT_TRUE(writeFile(dir.file("named.d88"), buildImage(standardDisk('B', "HXCPICFE"))));
  // A file that starts as HFE and is not is said to be unreadable as HFE.
  Bytes broken = {'H', 'X', 'C', 'P', 'I', 'C', 'F', 'E', 0, 40, 2};
  broken.resize(300, 0xFF);
  ASSERT_TRUE(writeFile(dir.file("broken.hfe"), broken));
  const RunResult named = runD88info({"named.d88"}, dir.path());
  EXPECT_EQ(named.status, 0);
  EXPECT_EQ(named.out.rfind("image 0: offset 0", 0), 0u) << named.out;
  const RunResult info = runD88info({"named.d88", "broken.hfe"}, dir.path());
  EXPECT_EQ(info.status, 1);
  EXPECT_EQ(info.err, "d88info: cannot open broken.hfe: the HFE header is cut short\n");
  const RunResult json = runD88info({"--json", "broken.hfe"}, dir.path());
  EXPECT_EQ(json.out,
            "{\"path\":\"broken.hfe\",\"error\":\"cannot open broken.hfe: the HFE header "
            "is cut short\"}\n");
  const RunResult japanese =
      runD88info({"broken.hfe"}, dir.path(), {false, {}, "", {"LANG=ja_JP.UTF-8"}});
  EXPECT_EQ(japanese.err, "d88info: broken.hfe を開けません: HFE のヘッダが途中で切れています\n");
  // d88cut finds no image in it, as in any file that is not a disk.
  const RunResult cut = runD88cut({"broken.hfe"}, dir.path());
  EXPECT_EQ(cut.status, 0);
  EXPECT_EQ(cut.out + cut.err, "");
  const RunResult merge = runD88merge({"-o", "out.d88", "broken.hfe"}, dir.path());
  EXPECT_EQ(merge.status, 1);
  EXPECT_EQ(merge.err, "d88merge: cannot open broken.hfe: the HFE header is cut short\n");
}

TEST(FormatsTools, D88mergeWritesOutInTheFormatAsked) {
  ScratchDir dir;
  ASSERT_TRUE(writeFile(dir.file("disk.d88"), buildImage(standardDisk('A'))));
  const Bytes d88 = readFileBytes(dir.file("disk.d88"));
  const struct {
    std::vector<std::string> args;
    const char* out;
    const char* signature;  // of what OUT holds
    int rate, step;         // an HFE's bit rate and single-step byte
  } cases[] = {
      {{}, "disk.hfe", "HXCPICFE", 250, 0xFF},
      {{}, "DISK.HFE", "HXCPICFE", 250, 0xFF},
      {{"--format", "hfe"}, "disk.out", "HXCPICFE", 250, 0xFF},
      {{"--rpm", "360", "--double-step"}, "fast.hfe", "HXCPICFE", 300, 0x00},
      {{"--rpm", "300"}, "slow.hfe", "HXCPICFE", 250, 0xFF},
      {{"--format", "d88"}, "copy.hfe", "", 0, 0},
      {{}, "copy.d77", "", 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"-o", c.out};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("disk.d88");
    const RunResult run = runD88merge(args, dir.path());
    EXPECT_EQ(run.status, 0) << c.out << ": " << run.err;
    EXPECT_NE(run.out.find(std::string("wrote ") + c.out + "\n"), std::string::npos) << run.out;
    const Bytes written = readFileBytes(dir.file(c.out));
    if (c.signature[0] == '\0') {
      EXPECT_EQ(written, d88) << c.out;
      continue;
    }
    ASSERT_EQ(written.size(), 1004544u) << c.out;
    EXPECT_EQ(std::string(written.begin(), written.begin() + 8), c.signature) << c.out;
    EXPECT_EQ(written[12] | (written[13] << 8), c.rate) << c.out;
    EXPECT_EQ(written[21], c.step) << c.out;
  }
}

TEST(FormatsTools, D88mergeRefusesAnOutItCannotWrite) {
  ScratchDir dir;
  ASSERT_TRUE(writeFile(dir.file("disk.d88"), buildImage(standardDisk('A'))));
  ASSERT_TRUE(writeFile(dir.file("two.d88"), buildFile({standardDisk('A'), standardDisk('B')})));
  // 146 + 20 x 326 bytes of a turn's 6,250.
  ImageLayout crowded = standardDisk('A');
  for (int r = 17; r <= 20; ++r)
    crowded.tracks[3].sectors.push_back({1, 1, r, 1, Bytes(256, 0xE5), {}, {}});
  ASSERT_TRUE(writeFile(dir.file("crowded.d88"), buildImage(crowded)));
  const struct {
    std::vector<std::string> args;
    std::string err;  // after "d88merge: "; the usage follows a wrong command line
  } cases[] = {
      {{"--rpm", "400", "-o", "out.hfe", "disk.d88"}, "--rpm takes 300 or 360\n"},
      {{"--format", "dsk", "-o", "out.hfe", "disk.d88"}, "--format takes d88, hfe, imd or raw\n"},
      {{"--double-step", "disk.d88"}, "--format, --rpm and --double-step go with -o\n"},
      {{"--rpm", "360", "-o", "out.d88", "disk.d88"},
       "--rpm and --double-step are for an HFE OUT\n"},
      {{"--format", "hfe", "--format", "hfe", "-o", "out", "disk.d88"},
       "--format is given twice\n"},
      {{"-o", "out.hfe", "two.d88"},
       "cannot write out.hfe: an HFE, IMD or raw file holds one disk, not 2 images\n"},
      {{"-o", "out.hfe", "crowded.d88"},
       "cannot write out.hfe: track 3 (cylinder 1, head 1) does not fit: 416 bytes too long for "
       "one revolution, even with the smallest gaps\n"},
  };
  for (const auto& c : cases) {
    const RunResult run = runD88merge(c.args, dir.path());
    EXPECT_EQ(run.status, 1) << c.err;
    EXPECT_EQ(run.err.substr(0, 10 + c.err.size()), "d88merge: " + c.err);
    EXPECT_EQ(run.out, "") << c.err;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"crowded.d88", "disk.d88", "two.d88"}))
        << c.err;
  }
}

TEST(FormatsTools, AnOutThatCannotHoldTheDiskIsToldInTheRunsLanguageAndJsonInEnglish) {
  ScratchDir dir;
  ASSERT_TRUE(writeFile(dir.file("two.d88"), buildFile({standardDisk('A'), standardDisk('B')})));
  const RunOptions japanese{false, {}, "", {"LANG=ja_JP.UTF-8"}};
  const RunResult run = runD88merge({"--json", "-o", "out.hfe", "two.d88"}, dir.path(), japanese);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "d88merge: out.hfe に書き込めません: HFE、IMD、ベタイメージのファイルに入るディスクは"
            " 1 枚だけで、イメージ 2 個は入りません\n");
  const std::string english = "an HFE, IMD or raw file holds one disk, not 2 images";
  EXPECT_EQ(run.out, "{\"error\":{\"kind\":\"cannot_write\",\"out\":\"out.hfe\",\"reason\":\"" +
                         english + "\",\"message\":\"cannot write out.hfe: " + english + "\"}}\n");
}

TEST(FormatsTools, D88mergeMendsAnHfeDumpFromAnother) {
  // The same disk dumped twice: once as HFE with a sector that did not
  // read, once as D88 with another; the merge takes each from the other.
  ImageLayout first = standardDisk('A');
  findSector(first, 4, 1)->status = 0xB0;
  ImageLayout second = standardDisk('A');
  removeSector(second, 9, 5);
  Converted files;
  convert(first, files);
  ASSERT_TRUE(writeFile(files.dir.file("second.d88"), buildImage(second)));
  const RunResult run =
      runD88merge({"-o", "merged.hfe", "disk.hfe", "second.d88"}, files.dir.path());
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  const RunResult info = runD88info({"--brief", "merged.hfe"}, files.dir.path());
  EXPECT_EQ(info.out, "merged.hfe: image 0: Disk A: 7 of 7 files complete\n");
  const RunResult before = runD88info({"--brief", "disk.hfe"}, files.dir.path());
  EXPECT_NE(before.out, info.out);
}

}  // namespace
