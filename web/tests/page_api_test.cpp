// The page's operations on bytes in memory against the tools run on the same
// files: what inspect, cut and merge give must be byte for byte what
// d88info, d88cut and d88merge print and write. Native, so that a change to
// a tool that the page does not follow shows without a browser.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "d88_writer.h"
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

// Each entry brings a case of its own: same.d88 repeats a1.d88 byte for byte, four.d88 holds five
// images, the last a second Disk A with damage, other.d88 has an identification byte of none of
// the four disks, and the last two hold no image, one of them no bytes at all.
std::vector<Fixture> fixtures() {
  return {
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
      // The bare name, not the full path, goes to the tool, so that it is given the same name as
      // inspect.
      options.emplace_back(fixture.name);
      const RunResult text = runD88info(options, dir_.path());
      const RunResult japanese = runD88info(options, dir_.path(), JAPANESE);
      // Added only after both text runs, which share this vector; any later text run would print
      // JSON instead.
      options.insert(options.begin(), "--json");
      const RunResult json = runD88info(options, dir_.path());
      const Inspection inspection = inspect(fixture.name, fixture.bytes.data(),
                                            fixture.bytes.size(), scope, Language::English);
      EXPECT_EQ(inspection.text, text.out);
      EXPECT_EQ(inspection.json, json.out);
      const Inspection inJapanese = inspect(fixture.name, fixture.bytes.data(),
                                            fixture.bytes.size(), scope, Language::Japanese);
      EXPECT_EQ(inJapanese.text, japanese.out);
      // Compared with the JSON of the run without Japanese options: the language changes the text
      // but must leave the JSON as it is.
      EXPECT_EQ(inJapanese.json, json.out);
    }
  }
}

TEST_F(PageApi, CutIsWhatD88cutPrintsAndWrites) {
  for (const Fixture& fixture : files_) {
    SCOPED_TRACE(fixture.name);
    // A new folder for each fixture, while the input stays in dir_, so that entries() lists
    // nothing but what this run wrote.
    ScratchDir folder;
    const RunResult run = runD88cut({dir_.file(fixture.name)}, folder.path());
    const CutRun page = cut(fixture.bytes.data(), fixture.bytes.size());
    EXPECT_EQ(page.out, run.out);
    EXPECT_EQ(page.err, run.err);
    EXPECT_EQ(page.status, run.status);
    std::vector<std::string> names;
    for (const MemoryFile& written : page.files) {
      names.push_back(written.name);
      EXPECT_EQ(written.bytes, readFileBytes(folder.file(written.name))) << written.name;
    }
    std::sort(names.begin(), names.end());
    // The loop above sees only the files the page gives; comparing the whole lists also catches a
    // file that only the tool wrote. The page's names are sorted first so that the order of
    // cutting does not matter.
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
  };
  ASSERT_TRUE(writeFile(dir_.file("out.d88"), file("a2.d88").bytes));
  // Needed for file() to find the name below. The braces copy the bytes into a new Fixture before
  // the vector grows, and this comes before any Dump takes a pointer into files_.
  files_.push_back({"out.d88", file("a2.d88").bytes});
  for (const std::vector<std::string>& list : lists) {
    std::string label;
    for (const std::string& name : list) label += name + " ";
    SCOPED_TRACE(label);
    std::vector<Dump> dumps;
    dumps.reserve(list.size());
    // A Dump is given the address of the bytes in files_, so files_ must not change until both
    // merges are done. The order of the list is kept here and in args, as the first dump is the
    // base.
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
    // A second folder, so that the out.d88 written by the first run is not already there for this
    // one.
    ScratchDir japaneseFolder;
    for (const std::string& name : list)
      ASSERT_TRUE(writeFile(japaneseFolder.file(name), file(name).bytes));
    const RunResult japanese = runD88merge(args, japaneseFolder.path(), JAPANESE);
    const MergeResult inJapanese = merge(dumps, "out.d88", Language::Japanese);
    EXPECT_EQ(inJapanese.report, japanese.out);
    EXPECT_EQ(inJapanese.error, japanese.err);
    EXPECT_EQ(inJapanese.status, japanese.status);
    // When out.d88 is itself an input, it lies in the folder before the run and its presence
    // proves nothing, so `wrote` is false and the page must report nothing written. For a1.d88
    // with a2.d88 the folder starts without it, and finding it means the tool wrote it.
    const bool wrote = std::find(list.begin(), list.end(), "out.d88") == list.end() &&
                       std::ifstream(folder.file("out.d88")).good();
    EXPECT_EQ(page.written, wrote);
    if (wrote) {
      EXPECT_EQ(page.bytes, readFileBytes(folder.file("out.d88")));
    }
  }
}

}  // namespace
