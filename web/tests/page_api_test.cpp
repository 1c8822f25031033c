// The page's operations on bytes in memory against the tools run on the same
// files: what inspect, cut and merge give must be byte for byte what
// d88info, d88cut and d88merge print and write. Native, so that a change to
// a tool that the page does not follow shows without a browser.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>

#include "d88_writer.h"
#include "formats/imd/imd_writer.h"
#include "formats/raw/raw_writer.h"
#include "sector_disk_fixtures.h"
#include "tool_runner.h"
#include "web/page_api.h"

using namespace d88test;

namespace {

// Disk A with a read error in DRIVER, a damaged MUS103 and, with `other`,
// the damage in other places.
ImageLayout damagedDiskA(bool other) {
  ImageLayout disk = standardDisk('A', "DUMP");
  // With `other` false the damage is a 0xB0 status at track 1 R 7, a missing sector at track 57 R
  // 4 and a short one at track 10 R 12; with it true the places are track 4 R 7, track 45 R 9 and
  // track 43 R 12. No place is shared, so whatever one dump lacks the other still holds.
  // findSector's result is used unchecked: the places must exist in the standard layout.
  findSector(disk, other ? 4 : 1, 7)->status = 0xB0;
  removeSector(disk, other ? 45 : 57, other ? 9 : 4);
  // The sector stays in its track but keeps only its first 100 bytes, a different damage from the
  // removed one above.
  findSector(disk, other ? 43 : 10, 12)->data.resize(100);
  return disk;
}

struct Fixture {
  const char* name;
  Bytes bytes;
};

// A disk in another format than D88, as `write` writes it.
template <typename Write>
Bytes formatted(const ImageLayout& disk, Write write) {
  Bytes bytes;
  std::string reason;
  if (!write(diskOf(disk), bytes, reason)) ADD_FAILURE() << reason;
  return bytes;
}

Bytes imdOf(const ImageLayout& disk) {
  return formatted(disk, [](const SectorDisk& d, Bytes& out, std::string& reason) {
    return writeImd(d, "fixture", std::tm{}, Language::English, out, reason);
  });
}

Bytes rawOf(const ImageLayout& disk) {
  return formatted(disk, [](const SectorDisk& d, Bytes& out, std::string& reason) {
    return writeRaw(d, Language::English, out, reason);
  });
}

// An IMD file cut short inside its first track.
Bytes brokenImd() {
  Bytes bytes = imdOf(standardDisk('B'));
  bytes.resize(200);
  return bytes;
}

std::vector<Fixture> fixtures() {
  return {
      {"a1.imd", imdOf([] {
         ImageLayout disk = damagedDiskA(false);
         findSector(disk, 10, 12)->data.resize(256);  // IMD holds whole sectors alone
         return disk;
       }())},
      {"b.2d", rawOf(standardDisk('B'))},
      {"bad.imd", brokenImd()},
      {"a1.d88", buildFile({damagedDiskA(false)})},
      {"a2.d88", buildFile({damagedDiskA(true)})},
      {"same.d88", buildFile({damagedDiskA(false)})},
      {"b.d88", buildFile({standardDisk('B')})},
      {"four.d88", buildFile({standardDisk('A'), standardDisk('B'), standardDisk('C'),
                              standardDisk('U'), damagedDiskA(true)})},
      {"other.d88", buildFile({standardDisk(0xE5)})},
      {"notes.txt", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'd', 'i', 's', 'k', '\n'}},
      {"empty.d88", Bytes{}},
  };
}

class PageApi : public ::testing::Test {
 protected:
  // The tools read files while the page's functions take pointers, so the same bytes are put on
  // disk here. GoogleTest builds a new fixture object for each test, so what a test adds to dir_
  // or files_ does not reach the next.
  void SetUp() override {
    for (const Fixture& fixture : files_)
      ASSERT_TRUE(writeFile(dir_.file(fixture.name), fixture.bytes));
  }
  // The name must be one of files_, as the search result is dereferenced without a check. The
  // reference points into the vector and lasts only until files_ grows.
  const Fixture& file(const std::string& name) const {
    return *std::find_if(files_.begin(), files_.end(),
                         [&](const Fixture& f) { return f.name == name; });
  }

  ScratchDir dir_;
  std::vector<Fixture> files_ = fixtures();
};

// The tools are told the language by their environment, the page's functions by an argument; runs
// with these options are compared with Language::Japanese.
const RunOptions JAPANESE = [] {
  RunOptions options;
  options.locale = {"LANG=ja_JP.UTF-8"};
  return options;
}();

TEST_F(PageApi, InspectIsWhatD88infoPrints) {
  const ReportScope scopes[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Fixture& fixture : files_) {
    for (const ReportScope& scope : scopes) {
      SCOPED_TRACE(std::string(fixture.name) + (scope.tracks ? " --tracks" : "") +
                   (scope.map ? " --map" : ""));
      std::vector<std::string> options;
      if (scope.tracks) options.emplace_back("--tracks");
      if (scope.map) options.emplace_back("--map");
      options.emplace_back(fixture.name);
      const RunResult text = runD88info(options, dir_.path());
      const RunResult japanese = runD88info(options, dir_.path(), JAPANESE);
      options.insert(options.begin(), "--json");
      const RunResult json = runD88info(options, dir_.path());
      const Inspection inspection = inspect(fixture.name, fixture.bytes.data(),
                                            fixture.bytes.size(), scope, Language::English);
      EXPECT_EQ(inspection.text, text.out);
      EXPECT_EQ(inspection.error, text.err);
      EXPECT_EQ(inspection.json, json.out);
      const Inspection inJapanese = inspect(fixture.name, fixture.bytes.data(),
                                            fixture.bytes.size(), scope, Language::Japanese);
      EXPECT_EQ(inJapanese.text, japanese.out);
      EXPECT_EQ(inJapanese.error, japanese.err);
      EXPECT_EQ(inJapanese.json, json.out);
    }
  }
}

TEST_F(PageApi, CutIsWhatD88cutPrintsAndWrites) {
  for (const Fixture& fixture : files_) {
    SCOPED_TRACE(fixture.name);
    ScratchDir folder;
    const RunResult run = runD88cut({dir_.file(fixture.name)}, folder.path());
    const CutRun page = cut(fixture.name, fixture.bytes.data(), fixture.bytes.size());
    EXPECT_EQ(page.out, run.out);
    EXPECT_EQ(page.err, run.err);
    EXPECT_EQ(page.status, run.status);
    std::vector<std::string> names;
    for (const MemoryFile& written : page.files) {
      names.push_back(written.name);
      EXPECT_EQ(written.bytes, readFileBytes(folder.file(written.name))) << written.name;
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, folder.entries());
  }
}

TEST_F(PageApi, MergeIsWhatD88mergePrintsAndWrites) {
  const std::vector<std::vector<std::string>> lists = {
      {"a1.d88", "a2.d88"},              // mended
      {"a2.d88", "a1.d88", "same.d88"},  // three witnesses, the base first
      {"a1.d88"},                        // one dump: merged with itself alone
      {"a1.d88", "four.d88"},            // image counts differ
      {"a1.d88", "b.d88"},               // two of the four disks
      {"a1.d88", "same.d88", "a2.d88"},  // the same bytes twice
      {"a1.d88", "a1.d88"},              // given twice
      {"notes.txt", "a1.d88"},           // no images
      {"a1.d88", "out.d88"},             // the merged file's own name
      {"a2.d88", "a1.imd"},              // of two formats
      {"b.2d"},                          // a raw image
      {"a1.d88", "bad.imd"},             // a file of another format that cannot be read
  };
  ASSERT_TRUE(writeFile(dir_.file("out.d88"), file("a2.d88").bytes));
  files_.push_back({"out.d88", file("a2.d88").bytes});
  for (const std::vector<std::string>& list : lists) {
    std::string label;
    for (const std::string& name : list) label += name + " ";
    SCOPED_TRACE(label);
    std::vector<Dump> dumps;
    dumps.reserve(list.size());
    for (const std::string& name : list)
      dumps.push_back({name, file(name).bytes.data(), file(name).bytes.size()});
    std::vector<std::string> args = {"-o", "out.d88"};
    args.insert(args.end(), list.begin(), list.end());
    ScratchDir folder;
    for (const std::string& name : list)
      ASSERT_TRUE(writeFile(folder.file(name), file(name).bytes));
    const RunResult run = runD88merge(args, folder.path());
    const MergeResult page = merge(dumps, "out.d88", Language::English);
    EXPECT_EQ(page.report, run.out);
    EXPECT_EQ(page.error, run.err);
    EXPECT_EQ(page.status, run.status);
    ScratchDir japaneseFolder;
    for (const std::string& name : list)
      ASSERT_TRUE(writeFile(japaneseFolder.file(name), file(name).bytes));
    const RunResult japanese = runD88merge(args, japaneseFolder.path(), JAPANESE);
    const MergeResult inJapanese = merge(dumps, "out.d88", Language::Japanese);
    EXPECT_EQ(inJapanese.report, japanese.out);
    EXPECT_EQ(inJapanese.error, japanese.err);
    EXPECT_EQ(inJapanese.status, japanese.status);
    const bool wrote = std::find(list.begin(), list.end(), "out.d88") == list.end() &&
                       std::ifstream(folder.file("out.d88")).good();
    EXPECT_EQ(page.written, wrote);
    if (wrote) {
      EXPECT_EQ(page.bytes, readFileBytes(folder.file("out.d88")));
    }
  }
}

// The merge groups' answer for every fixture at once: each group's picked
// dumps d88merge takes together, and all of them in the group's order it
// refuses as the answer says.
TEST_F(PageApi, MergePlanIsWhatD88mergeWouldDo) {
  std::vector<Dump> dumps;
  dumps.reserve(files_.size());
  for (const Fixture& fixture : files_)
    dumps.push_back({fixture.name, fixture.bytes.data(), fixture.bytes.size()});
  // bad.imd cannot be read, notes.txt and empty.d88 hold no images: in no
  // group; four.d88 is of four disks and other.d88 of none, its sectors no
  // group's. b.2d reads as b.d88's bytes.
  EXPECT_EQ(mergePlanJson(dumps),
            R"({"groups":[)"
            R"({"disk":"Disk A","dumps":["a1.imd","a1.d88","a2.d88","same.d88"],)"
            R"("picked":["a1.imd","a1.d88","a2.d88"],)"
            R"("refusal":{"kind":"same_bytes","dump":"same.d88","other":"a1.d88"}},)"
            R"({"disk":"Disk B","dumps":["b.2d","b.d88"],"picked":["b.2d"],)"
            R"("refusal":{"kind":"same_bytes","dump":"b.d88","other":"b.2d"}}],)"
            R"("other":["four.d88","other.d88"]})"
            "\n");
  const struct {
    std::vector<std::string> dumps;
    const char* refusal;  // of d88merge --json, or nullptr
  } runs[] = {
      {{"a1.imd", "a1.d88", "a2.d88"}, nullptr},
      {{"a1.imd", "a1.d88", "a2.d88", "same.d88"}, R"({"error":{"kind":"same_bytes")"},
      {{"b.2d", "b.d88"}, R"({"error":{"kind":"same_bytes")"},
  };
  for (const auto& run : runs) {
    std::vector<std::string> args = {"--json", "-o", dir_.file("planned.d88")};
    for (const std::string& name : run.dumps) args.push_back(dir_.file(name));
    const RunResult merged = runD88merge(args, dir_.path());
    SCOPED_TRACE(merged.out);
    EXPECT_EQ(merged.out.rfind(run.refusal != nullptr ? run.refusal : R"({"dumps")", 0), 0U);
  }
}

// An IMD file past its first line, which dates it.
Bytes undated(const Bytes& imd) {
  const auto end = std::find(imd.begin(), imd.end(), '\n');
  return Bytes(end == imd.end() ? end : end + 1, imd.end());
}

TEST_F(PageApi, ConvertIsWhatD88mergeWrites) {
  const struct {
    const char* dump;
    OutFormat format;
    bool rpm360, doubleStep;
    const char* out;  // the name OUT is written under
    std::vector<std::string> options;
  } cases[] = {
      {"a1.d88", OutFormat::D88, false, false, "a1.d88", {}},
      {"a1.d88", OutFormat::Hfe, false, false, "a1.hfe", {}},
      {"b.d88", OutFormat::Hfe, true, true, "b.hfe", {"--rpm", "360", "--double-step"}},
      {"a1.d88", OutFormat::Imd, false, false, "a1.imd", {}},
      {"b.d88", OutFormat::Raw, false, false, "b.2d", {}},
      {"a1.imd", OutFormat::Raw, false, false, "a1.2d", {}},       // a read error: refused
      {"four.d88", OutFormat::Hfe, false, false, "four.hfe", {}},  // five images: refused
      {"b.2d", OutFormat::D88, false, false, "b.d88", {}},
      {"bad.imd", OutFormat::Hfe, false, false, "bad.hfe", {}},  // cannot be read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.dump) + " -> " + c.out);
    WriteOptions options;
    options.format = c.format;
    options.hfe.rpm360 = c.rpm360;
    options.hfe.doubleStep = c.doubleStep;
    // The page asks for STEM.raw, and names a raw image by its disk.
    const std::string asked =
        c.format == OutFormat::Raw
            ? std::string(c.out).substr(0, std::string(c.out).find('.')) + ".raw"
            : c.out;
    const Dump dump{c.dump, file(c.dump).bytes.data(), file(c.dump).bytes.size()};
    for (const Language language : {Language::English, Language::Japanese}) {
      // The dump beside OUT, as a user names it, unless OUT has its name.
      ScratchDir folder;
      const bool beside = std::string(c.dump) != c.out;
      if (beside) {
        ASSERT_TRUE(writeFile(folder.file(c.dump), file(c.dump).bytes));
      }
      std::vector<std::string> args = c.options;
      args.insert(args.end(), {"-o", c.out, beside ? std::string(c.dump) : dir_.file(c.dump)});
      const RunResult run = runD88merge(args, folder.path(),
                                        language == Language::Japanese ? JAPANESE : RunOptions{});
      const Conversion page = convert(dump, asked, options, language);
      EXPECT_EQ(page.out, c.out);
      EXPECT_EQ(page.error, run.err);
      const bool wrote = std::ifstream(folder.file(c.out)).good();
      EXPECT_EQ(page.written, wrote);
      if (!wrote) continue;
      const Bytes written = readFileBytes(folder.file(c.out));
      EXPECT_EQ(c.format == OutFormat::Imd ? undated(page.bytes) : page.bytes,
                c.format == OutFormat::Imd ? undated(written) : written);
    }
  }
}

}  // namespace
