// d88info and d88merge under a Japanese locale, byte for byte, and the same
// runs under every locale that is not Japanese, byte for byte English.
//
// The Japanese outputs are the files of tests/japanese/: CASE.out for
// standard output, CASE.err for standard error when there is any. After a
// change of wording, D88CUT_REWRITE_JAPANESE=1 makes the test write them
// afresh from the tools (and fail, so that they are read before they are
// committed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "d88/d88_format.h"
#include "d88_writer.h"
#include "tool_runner.h"

using namespace d88test;

namespace {

enum class Tool { Info, Merge };

struct ToolCase {
  const char* name;
  Tool tool;
  std::vector<std::string> args;
  int status;
};

const std::vector<ToolCase>& cases() {
  static const std::vector<ToolCase> all = {
      {"info_sample", Tool::Info, {"sample.d88"}, 0},
      {"info_sample_map", Tool::Info, {"--map", "sample.d88"}, 0},
      {"info_sample_tracks_map", Tool::Info, {"--tracks", "--map", "sample.d88"}, 0},
      {"info_a1", Tool::Info, {"a1.d88"}, 0},
      {"info_a1_tracks", Tool::Info, {"--tracks", "a1.d88"}, 0},
      {"info_a1_map", Tool::Info, {"--map", "a1.d88"}, 0},
      {"info_a2_tracks_map", Tool::Info, {"--tracks", "--map", "a2.d88"}, 0},
      {"info_odd_tracks_map", Tool::Info, {"--tracks", "--map", "odd.d88", "short.d88"}, 0},
      {"info_empty", Tool::Info, {"empty.d88"}, 0},
      {"info_repeats_tracks", Tool::Info, {"--tracks", "repeats.d88"}, 0},
      {"info_brief", Tool::Info, {"--brief", "sample.d88", "a1.d88", "a2.d88", "odd.d88"}, 0},
      {"info_brief_empty", Tool::Info, {"--brief", "empty.d88"}, 0},
      {"info_missing", Tool::Info, {"a1.d88", "missing.d88"}, 1},
      {"info_no_file", Tool::Info, {}, 1},
      {"info_unknown_option", Tool::Info, {"-x", "a1.d88"}, 1},
      {"info_brief_tracks", Tool::Info, {"--brief", "--tracks", "a1.d88"}, 1},
      {"info_brief_map", Tool::Info, {"--brief", "--map", "a1.d88"}, 1},
      {"info_brief_json", Tool::Info, {"--brief", "--json", "a1.d88"}, 1},
      {"info_help", Tool::Info, {"--help"}, 0},
      {"merge_report", Tool::Merge, {"a1.d88", "a2.d88"}, 0},
      {"merge_out", Tool::Merge, {"-o", "merged.d88", "a2.d88", "a1.d88"}, 0},
      {"merge_unresolved", Tool::Merge, {"a1.d88", "a1-again.d88"}, 1},
      {"merge_voted", Tool::Merge, {"a1.d88", "a2.d88", "a1-again.d88"}, 0},
      {"merge_repeats", Tool::Merge, {"repeats.d88", "repeats-again.d88"}, 1},
      {"merge_other_disk", Tool::Merge, {"a1.d88", "b.d88"}, 1},
      {"merge_sectors_disagree", Tool::Merge, {"y.d88", "z.d88"}, 1},
      {"merge_image_counts", Tool::Merge, {"a1.d88", "sample.d88"}, 1},
      {"merge_no_images", Tool::Merge, {"empty.d88", "a1.d88"}, 1},
      {"merge_given_twice", Tool::Merge, {"a1.d88", "a2.d88", "a1.d88"}, 1},
      {"merge_same_bytes", Tool::Merge, {"a1.d88", "copy.d88"}, 1},
      {"merge_out_is_a_dump", Tool::Merge, {"-o", "a2.d88", "a1.d88", "a2.d88"}, 1},
      {"merge_out_standard_output", Tool::Merge, {"-o", "-", "a1.d88", "a2.d88"}, 1},
      {"merge_missing", Tool::Merge, {"a1.d88", "missing.d88"}, 1},
      {"merge_out_folder", Tool::Merge, {"-o", ".", "a1.d88", "a2.d88"}, 1},
      {"merge_no_dump", Tool::Merge, {}, 1},
      {"merge_unknown_option", Tool::Merge, {"-x"}, 1},
      {"merge_out_twice", Tool::Merge, {"-o", "x.d88", "-o", "y.d88", "a1.d88"}, 1},
      {"merge_out_missing", Tool::Merge, {"a1.d88", "-o"}, 1},
      {"merge_help", Tool::Merge, {"--help"}, 0},
  };
  return all;
}

// The dumps the cases read: the sample, its two damaged dumps of Disk A, and
// a few that show the rarer lines: a write-protected image of unknown media
// without an identification sector and with odd records, a disk whose
// write-protect byte is neither mark, and bytes after the last image; an
// image cut short; an empty file; Disk B; a third dump of Disk A
// with the first's read error and a sector of its own; two disks that are
// none of the four; two dumps of an image whose later tracks start where
// its first does, with a read error and a size code beyond any length in
// it, and a track of more records than a track holds, followed by an image
// without tracks.
class Dumps {
 public:
  Dumps() {
    run(MAKE_SAMPLE_PATH, {"sample.d88"});
    run(MAKE_SAMPLE_PATH, {"--damaged", "a1.d88", "a2.d88"});
    std::filesystem::copy_file(dir_.file("a1.d88"), dir_.file("copy.d88"));

    ImageLayout odd;
    odd.name = "ODD \xE6\x97\xA5";
    odd.mediaType = 0x50;
    odd.writeProtect = 0x10;
    for (int r = 1; r <= 3; ++r) {
      SectorLayout sector;
      sector.r = r;
      sector.data = Bytes(r == 2 ? 100 : 256, 0xE5);
      odd.tracks[0].sectors.push_back(sector);
    }
    odd.tracks[0].sectors[0].status = 0xB0;
    odd.tracks[0].sectors[0].deleted = 0x10;
    odd.tracks[0].sectors[2].density = 0x40;
    ImageLayout oddProtect = standardDisk('C', "ODD PROTECT");
    oddProtect.writeProtect = 0x05;
    Bytes oddFile = buildFile({odd, oddProtect});
    oddFile.insert(oddFile.end(), 100, 0x00);
    write("odd.d88", oddFile);
    Bytes cutShort = buildImage(standardDisk('B', "SHORT"));
    cutShort.resize(100000);
    write("short.d88", cutShort);
    write("empty.d88", {});
    write("b.d88", buildImage(standardDisk('B', "SAMPLE DISK B")));
    ImageLayout again = standardDisk('A', "SAMPLE DISK A");
    findSector(again, 1, 7)->status = 0xB0;
    findSector(again, 20, 1)->data[0] ^= 0xFF;
    write("a1-again.d88", buildImage(again));
    write("y.d88", buildImage(standardDisk('Y', "Y")));
    write("z.d88", buildImage(standardDisk('Z', "Z")));
    ImageLayout repeats;
    repeats.tracks[0].sectors.push_back({0, 0, 1, 1, Bytes(256, 0x11), {}, {}});
    repeats.tracks[0].sectors.back().status = 0xB0;
    repeats.tracks[0].sectors.push_back({0, 0, 2, 30, Bytes(64, 0x22), {}, {}});
    for (int k = 0; k <= MAX_TRACK_RECORDS; ++k)
      repeats.tracks[4].sectors.push_back({2, 0, k, 0, Bytes(128, 0), {}, {}});
    for (const int t : {1, 2, 3}) repeats.trackOffsets[t] = HEADER_SIZE;
    write("repeats.d88", buildFile({repeats, ImageLayout{}}));
    repeats.name = "AGAIN";
    write("repeats-again.d88", buildFile({repeats, ImageLayout{}}));
  }

  const std::string& path() const { return dir_.path(); }

 private:
  void run(const char* program, const std::vector<std::string>& args) {
    ASSERT_EQ(runProgram(program, "make_sample", args, dir_.path()).status, 0);
  }
  void write(const std::string& name, const Bytes& bytes) {
    ASSERT_TRUE(writeFile(dir_.file(name), bytes));
  }

  ScratchDir dir_;
};

const Dumps& dumps() {
  static const Dumps made;
  return made;
}

RunResult runCase(const ToolCase& c, const std::vector<std::string>& locale) {
  RunOptions options;
  options.locale = locale;
  // Each run in a folder of its own copy of the dumps, since -o writes.
  ScratchDir folder;
  for (const auto& entry : std::filesystem::directory_iterator(dumps().path()))
    std::filesystem::copy_file(entry.path(), folder.file(entry.path().filename().string()));
  return c.tool == Tool::Info ? runD88info(c.args, folder.path(), options)
                              : runD88merge(c.args, folder.path(), options);
}

std::string expectedPath(const ToolCase& c, const char* stream) {
  return std::string(JAPANESE_EXPECTED_DIR) + "/" + c.name + "." + stream;
}

// The expected bytes of one stream; "" for a file that is not there.
std::string expected(const ToolCase& c, const char* stream) {
  return std::filesystem::exists(expectedPath(c, stream)) ? readFileText(expectedPath(c, stream))
                                                          : "";
}

void rewrite(const ToolCase& c, const char* stream, const std::string& text) {
  std::filesystem::remove(expectedPath(c, stream));
  if (!text.empty()) {
    ASSERT_TRUE(writeFile(expectedPath(c, stream), Bytes(text.begin(), text.end())));
  }
}

const std::vector<std::string> JAPANESE = {"LANG=ja_JP.UTF-8"};

TEST(Japanese, EveryOutputIsTheCatalogsJapanese) {
  const bool rewriting = std::getenv("D88CUT_REWRITE_JAPANESE") != nullptr;
  for (const ToolCase& c : cases()) {
    SCOPED_TRACE(c.name);
    const RunResult run = runCase(c, JAPANESE);
    EXPECT_EQ(run.status, c.status);
    if (rewriting) {
      rewrite(c, "out", run.out);
      rewrite(c, "err", run.err);
      continue;
    }
    EXPECT_EQ(run.out, expected(c, "out"));
    EXPECT_EQ(run.err, expected(c, "err"));
  }
  EXPECT_FALSE(rewriting) << "rewrote " << JAPANESE_EXPECTED_DIR << ": read it, then commit it";
}

TEST(Japanese, EveryOtherLocaleIsEnglishByteForByte) {
  const std::vector<std::vector<std::string>> others = {
      {"LANG=C"},
      {"LC_ALL=C", "LANGUAGE=ja"},
      {"LC_ALL=C", "LANG=ja_JP.UTF-8"},
      {"LC_ALL=POSIX", "LC_MESSAGES=ja_JP.UTF-8"},
      {"LANGUAGE=ja"},
      {"LANG=ja_JP.eucJP"},
      {"LANG=en_US.UTF-8", "LANGUAGE=de:en:ja"},
      {"LC_MESSAGES=ja_JP.UTF-8", "LC_CTYPE=C"},
  };
  for (const ToolCase& c : cases()) {
    SCOPED_TRACE(c.name);
    const RunResult english = runCase(c, {});
    EXPECT_EQ(english.status, c.status);
    EXPECT_NE(english.out + english.err, expected(c, "out") + expected(c, "err"))
        << "the Japanese differs from the English";
    for (const std::vector<std::string>& locale : others) {
      const RunResult run = runCase(c, locale);
      SCOPED_TRACE(testing::PrintToString(locale));
      EXPECT_EQ(run.status, english.status);
      EXPECT_EQ(run.out, english.out);
      EXPECT_EQ(run.err, english.err);
    }
  }
}

TEST(Japanese, JsonIsTheSameInEveryLanguage) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--json", "sample.d88", "a1.d88", "odd.d88"},
                                             {"--json", "--tracks", "--map", "a2.d88", "short.d88"},
                                             {"--json", "empty.d88", "missing.d88"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const ToolCase c{"json", Tool::Info, args, 0};
    const RunResult english = runCase(c, {});
    const RunResult japanese = runCase(c, JAPANESE);
    EXPECT_FALSE(english.out.empty());
    EXPECT_EQ(japanese.out, english.out);
    EXPECT_EQ(japanese.status, english.status);
  }
}

TEST(Japanese, D88cutReadsNoLocale) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"a1.d88"}, {"odd.d88"}, {"--help"}, {}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    std::vector<std::string> paths;
    for (const std::string& arg : args)
      paths.push_back(arg.rfind("--", 0) == 0 ? arg : dumps().path() + "/" + arg);
    ScratchDir english;
    ScratchDir japanese;
    RunOptions inJapanese;
    inJapanese.locale = {"LANG=ja_JP.UTF-8", "LANGUAGE=ja"};
    const RunResult plain = runD88cut(paths, english.path());
    const RunResult run = runD88cut(paths, japanese.path(), inJapanese);
    EXPECT_EQ(run.status, plain.status);
    EXPECT_EQ(run.out, plain.out);
    EXPECT_EQ(run.err, plain.err);
    EXPECT_EQ(japanese.entries(), english.entries());
  }
}

}  // namespace
