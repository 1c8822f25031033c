// d88info: what it tells about each image, and its command line.
#include <gtest/gtest.h>

#include <map>

#include "d88/d88_format.h"
#include "d88_writer.h"
#include "expected_files.h"
#include "report/text_words.h"
#include "tool_runner.h"

using namespace d88test;

namespace {

// Bytes are judged one at a time. Quote and backslash gain a backslash, and control bytes and
// those from 0x7F up in these cases become \x with two upper-case digits. So 0x83 0x5E gives
// \x83^, because 0x5E is a plain ^ even right after a high byte.
TEST(ImageReport, NamesAreEscaped) {
  const struct {
    std::string name, expected;
  } cases[] = {
      {"DISK A", "DISK A"},
      {"say \"hi\" \\o/", "say \\\"hi\\\" \\\\o/"},
      {"\x83\x5E\x01~\x7F", "\\x83^\\x01~\\x7F"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(escapeName(c.name), c.expected) << c.name;
}

// Neighbouring numbers join into one range, and a run of two is already written as a range: 162,
// 163 gives 162-163. A number without a neighbour stands alone, and an empty list gives the word
// none, which the track summary of an empty image relies on.
TEST(ImageReport, TrackNumbersBecomeRanges) {
  const struct {
    std::vector<int> numbers;
    const char* expected;
  } cases[] = {
      {{}, "none"},
      {{7}, "7"},
      {{0, 1, 2, 3, 5, 8, 9, 10}, "0-3, 5, 8-10"},
      {{0, 2, 4}, "0, 2, 4"},
      {{162, 163}, "162-163"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatRanges(c.numbers, Language::English), c.expected);
}

// Over every byte the header can hold: the five media kinds of the format
// each name one byte of their own, and every other byte is "unknown".
TEST(ImageReport, MediaTypesHaveNames) {
  std::map<std::string, int> named;
  for (int byte = 0; byte < 256; ++byte) {
    const std::string name = mediaName(byte);
    if (name != "unknown") {
      // emplace keeps the first byte stored under a name and reports false for a second one.
      // Without this check a duplicate would go unnoticed: if 0x11 were also called 2DD, the map
      // would still hold 0x10 and the comparison below would pass.
      EXPECT_TRUE(named.emplace(name, byte).second) << name << " twice";
    }
  }
  const std::map<std::string, int> formats = {
      {"2D", 0x00}, {"2DD", 0x10}, {"2HD", 0x20}, {"1D", 0x30}, {"1DD", 0x40}};
  EXPECT_EQ(named, formats);
}

// Seven images in one file, each starting where the one before it ends. A standard disk takes 688
// header bytes plus 80 tracks of 16 sectors at 16 + 256 bytes, which is 348848, so image 5 starts
// at 5 * 348848 = 1744240.
TEST(D88info, DescribesEachImageInFileOrder) {
  ScratchDir dir;
  ImageLayout noId = standardDisk('A', "NO ID");
  // Only the record number changes, so the lookup of R 16 on track 0 fails while the size and the
  // track count stay those of a standard disk.
  findSector(noId, 0, 16)->r = 17;
  // The letter Q is byte 0x51, which matches no known disk. The sector is found here but its
  // content is not recognised, which gives a different message from the missing sector of the
  // image before.
  ImageLayout gaps = standardDisk('Q');
  gaps.name = std::string("\x83\x5E\"GAPS\"\\", 9);
  gaps.mediaType = 0x20;
  // An offset of zero marks a track as absent, and so does the one past the end set for track 7.
  // The sectors of tracks 4, 6 and 7 still take up room: the disk size is 688 + 10 * 4352 = 44208,
  // yet only 7 of the 10 tracks count as present.
  gaps.trackOffsets[4] = 0;
  gaps.trackOffsets[6] = 0;
  gaps.trackOffsets[7] = 0xFFFFFFFFu;  // beyond the disk size
  for (int t = 10; t < 80; ++t) gaps.tracks.erase(t);
  // With no tracks the image is its 688-byte header alone. It must still be listed, with its media
  // byte shown in hex beside the word unknown.
  ImageLayout none;
  none.mediaType = 0x77;
  const std::vector<ImageLayout> images = {standardDisk('A', "DISK A"),
                                           standardDisk('B'),
                                           standardDisk('C'),
                                           standardDisk('U'),
                                           noId,
                                           gaps,
                                           none};
  ASSERT_TRUE(writeFile(dir.file("in.d88"), buildFile(images)));
  const RunResult run = runD88info({"in.d88"}, dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // The whole output is compared, so the order of the lines counts too. File lines follow only the
  // four recognised disks; the other three end with their track line.
  EXPECT_EQ(run.out,
            "image 0: offset 0, disk size 348848, media 0x00 (2D), name \"DISK A\"\n"
            "  recognised as Disk A\n"
            "  tracks: 80 present, 0-79\n" +
                fileLines(DISK_A_FILES) +
                "image 1: offset 348848, disk size 348848, media 0x00 (2D), name \"\"\n"
                "  recognised as Disk B\n"
                "  tracks: 80 present, 0-79\n" +
                fileLines(DISK_B_FILES) +
                "image 2: offset 697696, disk size 348848, media 0x00 (2D), name \"\"\n"
                "  recognised as Disk C\n"
                "  tracks: 80 present, 0-79\n" +
                fileLines(DISK_C_FILES) +
                "image 3: offset 1046544, disk size 348848, media 0x00 (2D), name \"\"\n"
                "  recognised as Utility Vol.1\n"
                "  tracks: 80 present, 0-79\n" +
                fileLines(UTILITY_FILES) +
                "image 4: offset 1395392, disk size 348848, media 0x00 (2D), name \"NO ID\"\n"
                "  not recognised: no identification sector (track 0, C 0 H 0 R 16 N 1)\n"
                "  tracks: 80 present, 0-79\n"
                "image 5: offset 1744240, disk size 44208, media 0x20 (2HD), name "
                "\"\\x83^\\\"GAPS\\\"\\\\\"\n"
                "  not recognised: identification byte 0x51\n"
                "  tracks: 7 present, 0-3, 5, 8-9\n"
                "image 6: offset 1788448, disk size 688, media 0x77 (unknown), name \"\"\n"
                "  not recognised: no identification sector (track 0, C 0 H 0 R 16 N 1)\n"
                "  tracks: 0 present, none\n");
}

// Checks that records are listed as C/H/R/N in the order they are stored, 3, 1, 2 here, and not
// sorted. The disk size is 688 + 3 * 272 + 528 + 16 = 2048.
TEST(D88info, ListsTheRecordsOfEveryPresentTrack) {
  ScratchDir dir;
  ImageLayout image;
  for (const int r : {3, 1, 2})
    image.tracks[52].sectors.push_back({26, 0, r, 1, Bytes(256, 0), {}, {}});
  image.tracks[53].sectors.push_back({26, 1, 1, 2, Bytes(512, 0), {}, {}});
  // The heading of a track comes from its index, 54 / 2 = 27 and side 0, while the record shows
  // its own odd values. N 3 stands for 1024 bytes, so holding no data earns it a size tag.
  image.tracks[54].sectors.push_back({99, 7, 200, 3, Bytes(0), {}, {}});
  ASSERT_TRUE(writeFile(dir.file("in.d88"), buildImage(image)));
  const RunResult run = runD88info({"--tracks", "in.d88"}, dir.path());
  EXPECT_EQ(run.status, 0);
  const std::string header =
      "image 0: offset 0, disk size 2048, media 0x00 (2D), name \"\"\n"
      "  not recognised: no identification sector (track 0, C 0 H 0 R 16 N 1)\n";
  EXPECT_EQ(run.out, header +
                         "  tracks: 3 present, 52-54\n"
                         "    track 52 (C 26 H 0): 3 sectors: 26/0/3/1 26/0/1/1 26/0/2/1\n"
                         "    track 53 (C 26 H 1): 1 sector: 26/1/1/2\n"
                         "    track 54 (C 27 H 0): 1 sector: 99/7/200/3[size=0]\n");
  EXPECT_EQ(runD88info({"in.d88", "--tracks"}, dir.path()).out, run.out) << "options go anywhere";
}

// A track that starts where an earlier one does, and one whose walk goes on
// past the most records a track holds, take one line each, in text and in
// JSON, so that a listing stays in proportion to its file.
TEST(D88info, SaysRepeatedAndOverlongTracksInOneLine) {
  ScratchDir dir;
  ImageLayout image;
  // Track 0 is filled exactly to the limit of 256 and must be listed in full. Track 1 below gets
  // one record more, so the two tracks test both sides of the limit.
  for (int k = 0; k < MAX_TRACK_RECORDS; ++k)
    image.tracks[0].sectors.push_back({0, 0, k, 0, Bytes(128, 0), {}, {}});
  for (int k = 0; k <= MAX_TRACK_RECORDS; ++k)
    image.tracks[1].sectors.push_back({0, 1, k, 0, Bytes(128, 0), {}, {}});
  image.trackOffsets[2] = HEADER_SIZE;  // where track 0 starts
  // The offset of track 1, worked out by hand: the header, then 256 records of 16 + 128 bytes, so
  // 688 + 36864 = 37552. It must follow any change to what track 0 holds, or track 3 would no
  // longer repeat track 1.
  image.trackOffsets[3] = HEADER_SIZE + MAX_TRACK_RECORDS * (SECTOR_HEADER_SIZE + 128);
  ASSERT_TRUE(writeFile(dir.file("in.d88"), buildImage(image)));

  std::string whole = "    track 0 (C 0 H 0): 256 sectors";
  for (int k = 0; k < MAX_TRACK_RECORDS; ++k)
    whole += (k == 0 ? ": 0/0/" : " 0/0/") + std::to_string(k) + "/0";
  const RunResult text = runD88info({"--tracks", "in.d88"}, dir.path());
  EXPECT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("  tracks: 4 present, 0-3\n" + whole +
                          "\n"
                          "    track 1 (C 0 H 1): more than 256 sectors, more than a track holds\n"
                          "    track 2 (C 1 H 0): the sectors of track 0\n"
                          "    track 3 (C 1 H 1): the sectors of track 1\n"),
            std::string::npos)
      << text.out;

  const RunResult json = runD88info({"--json", "--tracks", "in.d88"}, dir.path());
  EXPECT_EQ(json.status, 0);
  // The first fragment runs from the end of track 0 into the start of track 1, which ties its null
  // and false to track 0. The others show that a shortened track has an empty record list and
  // gives its reason in same_as or too_many_records.
  for (const char* track :
       {R"(}],"same_as":null,"too_many_records":false},{"track":1,"c":0,"h":1,)",
        R"({"track":1,"c":0,"h":1,"records":[],"same_as":null,"too_many_records":true})",
        R"({"track":2,"c":1,"h":0,"records":[],"same_as":0,"too_many_records":false})",
        R"({"track":3,"c":1,"h":1,"records":[],"same_as":1,"too_many_records":false})"})
    EXPECT_NE(json.out.find(track), std::string::npos) << track;
  std::size_t listed = 0;
  // Counts record objects. Track objects do not match because their first key is track, and
  // records of track 1 would carry h 1. If track 2 repeated the records it shares with track 0,
  // the count would be 512 instead of 256.
  for (std::size_t at = json.out.find("{\"c\":0,\"h\":0,\"r\":"); at != std::string::npos;
       at = json.out.find("{\"c\":0,\"h\":0,\"r\":", at + 1))
    ++listed;
  EXPECT_EQ(listed, static_cast<std::size_t>(MAX_TRACK_RECORDS)) << "track 0 in full";
}

// Only what is unusual about a record is tagged, in a fixed order.
TEST(D88info, TagsWhatTheDumpRecordedAboutEachRecord) {
  // The size tag appears when the data differs from 128 << N bytes: N 0 with 128 has none, while N
  // 2 with 256 is tagged because 512 was due. For N 24 that size is 2^31, too large for a 32-bit
  // int, and the record must still come out as size=0. Deleted 0x10 and density 0x40 have short
  // words, and other non-zero values are shown in hex.
  const struct {
    int status, deleted, density, n, dataSize;
    const char* listed;
  } cases[] = {
      {0x00, 0x00, 0x00, 1, 256, "0/0/1/1"},
      {0x10, 0x10, 0x00, 1, 256, "0/0/1/1[st=10,del]"},
      {0xA0, 0x00, 0x00, 1, 256, "0/0/1/1[st=A0]"},
      {0xB0, 0x00, 0x00, 1, 256, "0/0/1/1[st=B0]"},
      {0xE0, 0x00, 0x00, 1, 256, "0/0/1/1[st=E0]"},
      {0xF0, 0x00, 0x00, 1, 256, "0/0/1/1[st=F0]"},
      {0x00, 0x01, 0x00, 1, 256, "0/0/1/1[del=01]"},
      {0x00, 0x00, 0x40, 0, 128, "0/0/1/0[fm]"},
      {0x00, 0x00, 0x80, 1, 256, "0/0/1/1[dens=80]"},
      {0x00, 0x00, 0x00, 1, 100, "0/0/1/1[size=100]"},
      {0x00, 0x00, 0x00, 2, 256, "0/0/1/2[size=256]"},
      {0x00, 0x00, 0x00, 24, 0, "0/0/1/24[size=0]"},
      {0xB0, 0x10, 0x40, 3, 16, "0/0/1/3[st=B0,del,fm,size=16]"},
  };
  ImageLayout image;
  std::string listed;
  for (const auto& c : cases) {
    SectorLayout sector{0, 0, 1, c.n, Bytes(static_cast<std::size_t>(c.dataSize), 0), {}, {}};
    sector.status = c.status;
    sector.deleted = c.deleted;
    sector.density = c.density;
    // All cases share one track, so a single run covers them and the tags of one record must not
    // leak into the next. The records have the same C, H and R, and duplicates are still listed
    // one by one.
    image.tracks[9].sectors.push_back(sector);
    listed += std::string(listed.empty() ? "" : " ") + c.listed;
  }
  ScratchDir dir;
  ASSERT_TRUE(writeFile(dir.file("in.d88"), buildImage(image)));
  const std::string out = runD88info({"--tracks", "in.d88"}, dir.path()).out;
  EXPECT_NE(out.find("    track 9 (C 4 H 1): 13 sectors: " + listed + "\n"), std::string::npos)
      << out;
}

TEST(D88info, SaysWhetherADiskIsWriteProtected) {
  // Zero adds nothing to the line, 0x10 has its own wording, and the other values are shown as raw
  // hex so that an unusual byte is not taken for ordinary protection.
  const struct {
    int byte;
    const char* said;
  } cases[] = {{0x00, ""},
               {0x10, ", write-protected"},
               {0x01, ", write-protect byte 0x01"},
               {0xFF, ", write-protect byte 0xFF"}};
  for (const auto& c : cases) {
    ImageLayout image;
    image.name = "P";
    image.writeProtect = c.byte;
    ScratchDir dir;
    ASSERT_TRUE(writeFile(dir.file("in.d88"), buildImage(image)));
    EXPECT_EQ(runD88info({"in.d88"}, dir.path()).out,
              std::string("image 0: offset 0, disk size 688, media 0x00 (2D), name \"P\"") +
                  c.said +
                  "\n  not recognised: no identification sector (track 0, C 0 H 0 R 16 N 1)\n"
                  "  tracks: 0 present, none\n");
  }
}

TEST(D88info, CommandLineAndErrors) {
  ScratchDir dir;
  ASSERT_TRUE(writeFile(dir.file("empty.d88"), {}));
  // A file of zero bytes is a valid input with nothing in it, so it ends with status 0 and not
  // with an error.
  const RunResult empty = runD88info({"empty.d88"}, dir.path());
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, "no images\n");

  const RunResult help = runD88info({"--help"}, dir.path());
  // The help text is the expected tail of each error below, so the test stops here if it could not
  // be had.
  ASSERT_EQ(help.status, 0);

  // A wrong argument list says what was wrong, then shows the usage.
  const struct {
    std::vector<std::string> args;
    const char* wrong;
  } wrong[] = {
      {{}, "no FILE given"},
      {{"--tracks"}, "no FILE given"},
      {{"-x", "a"}, "unknown option -x"},
      {{"a", "--bogus"}, "unknown option --bogus"},
      {{"--json", "--brief", "a"}, "--brief does not go with --json"},
      {{"--brief", "--tracks", "a"}, "--brief does not go with --tracks"},
      {{"--map", "--brief", "a"}, "--brief does not go with --map"},
      {{"a", "--brief", "--tracks", "--map"}, "--brief does not go with --tracks"},
  };
  // No file called a exists in the folder, yet the message is about the arguments, so they are
  // checked before a file is opened. In the last case both --tracks and --map clash with --brief,
  // and only --tracks is named.
  for (const auto& c : wrong) {
    SCOPED_TRACE(c.wrong);
    const RunResult run = runD88info(c.args, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("d88info: ") + c.wrong + "\n" + help.out);
  }

  // After -- a word with a leading dash is a file name. The file does not exist, so the failure to
  // open it, in place of an unknown option, proves how the word was read.
  const RunResult dashed = runD88info({"--", "-odd.d88"}, dir.path());
  EXPECT_EQ(dashed.err, "d88info: cannot open -odd.d88: No such file or directory\n");
  const RunResult directory = runD88info({"."}, dir.path());
  EXPECT_EQ(directory.status, 1);
  // The comparison is exact, so it also shows that a failed open does not print the usage, unlike
  // a wrong argument list.
  EXPECT_EQ(directory.err, "d88info: cannot open .: Is a directory\n");
}

}  // namespace
