// d88info's file preview and sector map, and a cross-check that the preview
// says exactly what d88cut then does.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "d88_writer.h"
#include "expected_files.h"
#include "expected_texts.h"
#include "tool_runner.h"

using namespace d88test;

namespace {

// The file lines of every image that d88info printed, in order.
std::string fileLinesOf(const std::string& report) {
  std::istringstream in(report);
  std::string lines;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("  file ", 0) == 0) lines += line + "\n";
  // getline drops the newline, so it is put back to match the expected texts.
  return lines;
}

// Runs d88info and d88cut on the same file and checks that d88cut printed
// and wrote what each file line of d88info said it would: a cut line and
// the whole file for `complete`, also the warning's numbers for `damaged`
// and for read errors, only a warning for `not cut`; and a status of 0 only
// when every file is complete without read errors.
void expectToolsAgree(const Bytes& input) {
  // Input and output have separate directories, so the listing of `out` at the end holds what
  // d88cut wrote and not the input.
  ScratchDir in;
  ScratchDir out;
  ASSERT_TRUE(writeFile(in.file("in.d88"), input));
  const RunResult info = runD88info({in.file("in.d88")}, out.path());
  ASSERT_EQ(info.status, 0);
  const RunResult cut = runD88cut({in.file("in.d88")}, out.path(), RunOptions{true, {}});

  const std::regex recognisedLine("  recognised as (.+)");
  // Group 1 is the name, 2 the full length, 3 the state, 4 the readable bytes and 6 the read error
  // phrase without its "; ". For "MUS205: track 52 R 15, 768 bytes: damaged, 512 of 768 bytes
  // readable" they are MUS205, 768, the whole damaged phrase and 512, with group 6 unmatched.
  const std::regex previewLine(
      "  file (\\S+): track \\d+ R \\d+, (\\d+) bytes: "
      "(complete|damaged, (\\d+) of \\d+ bytes readable|not cut, first sector missing)"
      "(; (read errors? in \\d+ of \\d+ sectors?))?");
  std::string expected;
  // Keyed by name, so when two images hold the same file it counts once, with the length from the
  // later line. The map also gives the names in sorted order for the comparison with the
  // directory.
  std::map<std::string, long> lengths;  // of the files d88cut must leave
  bool whole = true;
  std::istringstream lines(info.out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_match(line, match, recognisedLine)) {
      expected += recognised(match[1]);
    } else if (std::regex_match(line, match, previewLine)) {
      const std::string name = match[1];
      const std::string fileState = match[3];
      // No length is stored for such a file, so the check of the directory fails if d88cut leaves
      // one under a name that no other image supplies.
      if (fileState.rfind("not cut", 0) == 0) {
        expected += notCutWarning(name);
        whole = false;
        continue;
      }
      expected += cutting(name);
      if (fileState.rfind("damaged", 0) == 0) {
        // Only the readable count comes from group 4. The length expected on disk is still group
        // 2, so a damaged file must have its full size: 768 bytes for MUS205 although 512 are
        // readable.
        expected += damagedWarning(name, match[4], match[2]);
        whole = false;
      }
      // Not an else, because a file can be both damaged and read with errors; then both warnings
      // are expected, the damage first.
      if (match[6].matched) {
        expected += readErrorsWarning(name, match[6]);
        whole = false;
      }
      lengths[name] = std::stol(match[2]);
    } else {
      // A file line that the pattern does not match must fail here; skipped, it would drop its
      // file from the comparison.
      ASSERT_EQ(line.rfind("  file ", 0), std::string::npos) << "unparsed: " << line;
    }
  }
  EXPECT_EQ(cut.out, expected);
  // One file that is not whole, in any image, is enough for status 1. An image that is not
  // recognised has no file lines and so does not change the status.
  EXPECT_EQ(cut.status, whole ? 0 : 1);
  std::vector<std::string> names;
  for (const auto& [name, length] : lengths) {
    names.push_back(name);
    // Compares sizes alone; the contents of the files are not looked at here.
    EXPECT_EQ(static_cast<long>(readFileBytes(out.file(name)).size()), length) << name;
  }
  EXPECT_EQ(out.entries(), names);
}

// Two tests share these cases: one compares d88info with `fileLines`, the other builds its
// expectation from d88info's own output and uses `images` alone.
struct PreviewCase {
  const char* what;
  std::vector<ImageLayout> images;
  std::string fileLines;  // every file line d88info prints for the file
};

std::vector<PreviewCase> previewCases() {
  std::vector<PreviewCase> cases;
  cases.push_back({"Disk A", {standardDisk('A')}, fileLines(DISK_A_FILES)});
  cases.push_back({"Disk B", {standardDisk('B')}, fileLines(DISK_B_FILES)});
  cases.push_back({"Disk C", {standardDisk('C')}, fileLines(DISK_C_FILES)});
  cases.push_back({"Utility Vol.1", {standardDisk('U')}, fileLines(UTILITY_FILES)});

  ImageLayout secondTrack = standardDisk('B');  // MUS205 runs on to track 53, sector 1
  // MUS205 has R 15 and 16 of track 52 before this sector, so 2 * 256 = 512 of its 768 bytes can
  // be read.
  findSector(secondTrack, 53, 1)->r = 17;
  cases.push_back({"a run that stops in its second track",
                   {secondTrack},
                   fileLines(DISK_B_FILES, {{"MUS205", "damaged, 512 of 768 bytes readable"}})});

  ImageLayout firstMissing = standardDisk('B');
  // MUS207 begins at this sector. The sectors after it are intact, but a run does not start in the
  // middle, so the file is not cut.
  findSector(firstMissing, 63, 7)->r = 17;
  cases.push_back({"a first sector missing",
                   {firstMissing},
                   fileLines(DISK_B_FILES, {{"MUS207", "not cut, first sector missing"}})});

  ImageLayout shortSectors = standardDisk('A');
  // MUS104 starts at R 5 of track 57, so R 5 to 7 give 3 * 256 = 768 bytes before the short R 8
  // ends the run. The 100 bytes it does hold are not counted.
  findSector(shortSectors, 57, 8)->data.resize(100);  // third sector of MUS104
  // One byte under 256 is enough for a sector to count as missing.
  findSector(shortSectors, 4, 1)->data.resize(255);   // the only sector of MUS100
  cases.push_back({"short sectors",
                   {shortSectors},
                   fileLines(DISK_A_FILES, {{"MUS100", "not cut, first sector missing"},
                                            {"MUS104", "damaged, 768 of 1792 bytes readable"}})});

  ImageLayout absent = standardDisk('A');
  // The two ways for a track to be absent: a table entry of 0 with the data still in the image,
  // and, below, no data and an entry that stays 0.
  absent.trackOffsets[1] = 0;  // DRIVER
  absent.tracks.erase(57);     // MUS103 to MUS105
  cases.push_back({"absent tracks",
                   {absent},
                   fileLines(DISK_A_FILES, {{"DRIVER", "not cut, first sector missing"},
                                            {"MUS103", "not cut, first sector missing"},
                                            {"MUS104", "not cut, first sector missing"},
                                            {"MUS105", "not cut, first sector missing"}})});

  // A read error does not stop a run: d88cut writes the sector as it is.
  ImageLayout readErrors = standardDisk('B');
  findSector(readErrors, 52, 2)->status = 0xB0;  // MUS201, sectors 1 to 3
  // Both errors lie in MUS202, so its line has the plural and counts 2 of its 4 sectors.
  findSector(readErrors, 52, 4)->status = 0xA0;  // MUS202, sectors 4 to 7
  findSector(readErrors, 52, 7)->status = 0xE0;
  findSector(readErrors, 52, 15)->status = 0x10;  // MUS205: deleted data is no error
  findSector(readErrors, 52, 15)->deleted = 0x10;
  // R 16 belongs to MUS205 as well. A density mark alone is no error either, so that file stays
  // complete.
  findSector(readErrors, 52, 16)->density = 0x40;
  findSector(readErrors, 53, 16)->status = 0xF0;  // in no file
  // MUS211 runs from R 12 to 15. With R 14 gone only R 12 and 13 are reached, so the line says 512
  // of 1024 bytes and counts the error in 1 of 2 sectors, not of 4.
  findSector(readErrors, 53, 12)->status = 0xB0;  // MUS211, then cut short after it
  findSector(readErrors, 53, 14)->r = 17;
  findSector(readErrors, 0, 16)->status = 0xB0;  // the identification sector still reads
  cases.push_back(
      {"read errors",
       {readErrors},
       fileLines(
           DISK_B_FILES,
           {{"MUS201", "complete; read error in 1 of 3 sectors"},
            {"MUS202", "complete; read errors in 2 of 4 sectors"},
            {"MUS211", "damaged, 512 of 1024 bytes readable; read error in 1 of 2 sectors"}})});

  // readSector finds the first record of an ID, so an error in a second
  // record of the same ID is not the file's.
  ImageLayout duplicate = standardDisk('C');
  // Copied by value, since the push_back below may move the vector's elements and leave a pointer
  // or reference into it dangling.
  SectorLayout second = *findSector(duplicate, 4, 2);
  second.status = 0xB0;
  // Appended behind the original, so a search in stored order meets the good record first.
  duplicate.tracks[4].sectors.push_back(second);
  ImageLayout oneSector = standardDisk('A');
  findSector(oneSector, 4, 1)->status = 0xB0;  // MUS100 is one sector long
  cases.push_back(
      {"an error only in a second record of an ID, and in a one-sector file",
       {duplicate, oneSector},
       fileLines(DISK_C_FILES) +
           fileLines(DISK_A_FILES, {{"MUS100", "complete; read error in 1 of 1 sector"}})});

  cases.push_back({"an unknown identification byte", {standardDisk('Z')}, ""});
  // The damaged Disk B comes before the whole one, so state carried over from one image to the
  // next would show in the second list. The 'Z' image between them adds no lines.
  cases.push_back(
      {"several images, damaged and whole",
       {secondTrack, standardDisk('Z'), standardDisk('B'), shortSectors},
       fileLines(DISK_B_FILES, {{"MUS205", "damaged, 512 of 768 bytes readable"}}) +
           fileLines(DISK_B_FILES) +
           fileLines(DISK_A_FILES, {{"MUS100", "not cut, first sector missing"},
                                    {"MUS104", "damaged, 768 of 1792 bytes readable"}})});
  return cases;
}

// Checks d88info against lines written out by hand, so that the next test, which relies on those
// lines, does not rest on d88info alone.
TEST(FileOutcome, SaysWhatD88cutWouldCut) {
  for (const PreviewCase& c : previewCases()) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    ASSERT_TRUE(writeFile(dir.file("in.d88"), buildFile(c.images)));
    const RunResult run = runD88info({"in.d88"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(fileLinesOf(run.out), c.fileLines);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"in.d88"}) << "d88info writes no file";
  }
}

TEST(FileOutcome, AgreesWithWhatD88cutDoes) {
  for (const PreviewCase& c : previewCases()) {
    // Names the case in a failure message, which matters here because the assertions are inside a
    // shared helper.
    SCOPED_TRACE(c.what);
    expectToolsAgree(buildFile(c.images));
  }
}

TEST(FileOutcome, FollowsTheTracksLine) {
  ScratchDir dir;
  // The smallest recognised disk, with one file, is used to pin the whole report: the file line
  // must follow the tracks line. 1024 bytes are the four sectors R 1 to 4.
  ASSERT_TRUE(writeFile(dir.file("in.d88"), buildImage(standardDisk('C', "C"))));
  EXPECT_EQ(runD88info({"in.d88"}, dir.path()).out,
            "image 0: offset 0, disk size 348848, media 0x00 (2D), name \"C\"\n"
            "  recognised as Disk C\n"
            "  tracks: 80 present, 0-79\n"
            "  file MUS300: track 4 R 1, 1024 bytes: complete\n");
}

// ---- The map.

constexpr const char* FULL_ROW = "................  ................";
constexpr const char* MAP_HEADING = "  map of R 1-16, N 1, a row per cylinder: head 0, head 1\n";
constexpr const char* KEY_END =
    ". sector, s short sector, x sector with a read error, - no sector\n";

// A map of `cylinders` rows, each FULL_ROW but for those in `rows`.
std::string mapOf(int cylinders, const std::map<int, std::string>& rows, const std::string& key) {
  // Rows not listed are drawn full, so a cylinder without tracks has to be given as dashes by the
  // caller. An entry in `rows` at or above `cylinders` is ignored.
  std::string map = MAP_HEADING;
  for (int c = 0; c < cylinders; ++c) {
    // The padding puts the labels of cylinders 0 to 9 in line with those of two digits.
    const auto found = rows.find(c);
    map += std::string("    C ") + (c < 10 ? " " : "") + std::to_string(c) + "  " +
           (found == rows.end() ? FULL_ROW : found->second) + "\n";
  }
  // `key` is empty for an image that is not recognised, which leaves just the marks that need no
  // file.
  return map + "  key: * identification sector, " + key + KEY_END;
}

// Letters go by position in the list, so MUS205, sixth on Disk B, is f. The capital letter and the
// ! are explained here because they apply to files alone.
std::string fileKey(const std::vector<ExpectedFile>& files) {
  std::string key;
  for (std::size_t k = 0; k < files.size(); ++k)
    key += std::string(1, static_cast<char>('a' + k)) + " " + files[k].name + ", ";
  return key + "capital letter a file's sector with a read error, ! a file stops, ";
}

// The part of a report from the map's heading on.
std::string mapPart(const std::string& report) {
  // Takes everything to the end of the report, so text printed after the map would fail the
  // comparison. Without a heading the result is empty and matches no expected map.
  const std::size_t at = report.find(MAP_HEADING);
  return at == std::string::npos ? "" : report.substr(at);
}

// In a row, the character at position R - 1 of a head's half stands for sector R, and cylinder C
// is made of tracks 2 * C and 2 * C + 1.
TEST(SectorMap, DrawsEachImage) {
  const struct {
    const char* what;
    ImageLayout image;
    std::string map;
  } cases[] = {
      {"a full Disk B", standardDisk('B'),
       mapOf(40,
             {{0, "...............*  ................"},
              {1, "aaa.............  ................"},
              {20, "................  ...ggggg........"},
              {26, "bbbccccdddddeeff  fiijjjkkkkkllll."},
              {31, "................  ......hhhhhhh..."}},
             fileKey(DISK_B_FILES))},
      {"Disk A with a short sector in MUS104 and one outside every file",
       [] {
         ImageLayout disk = standardDisk('A');
         // The same fault is drawn in two ways: inside MUS104 a short sector stops the file and
         // shows as !, while R 3 of track 10, in no file, shows as s.
         findSector(disk, 57, 8)->data.resize(100);
         findSector(disk, 10, 3)->data.resize(1);
         // R 17 lies outside the map, so the record vanishes from it and R 16 of cylinder 5
         // becomes a dash.
         findSector(disk, 11, 16)->r = 17;
         return disk;
       }(),
       mapOf(40,
             {{0, "...............*  aaaaaaaaaaaaaaaa"},
              {2, "b...............  ................"},
              {5, "..s.............  ...............-"},
              {21, "................  ..........ccccc."},
              {22, "................  .......ddd......"},
              {28, "................  ..eefff!...ggggg"}},
             fileKey(DISK_A_FILES))},
      {"Disk C with absent tracks and a track beyond cylinder 39",
       [] {
         ImageLayout disk = standardDisk('C');
         // MUS300 starts at R 1 of this track, so the row begins with ! and the rest are dashes.
         // The file's other sectors are gone too, but the mark is drawn only where it stops.
         disk.trackOffsets[4] = 0;
         // Track 5 is kept, which is why head 1 of cylinder 2 is still full.
         for (int t = 6; t < 80; ++t) disk.tracks.erase(t);
         // Track 101 is cylinder 50, head 1, as 50 * 2 + 1 = 101. It makes the map grow from 40
         // rows to 51.
         for (int r = 1; r <= 16; ++r)
           disk.tracks[101].sectors.push_back({50, 1, r, 1, Bytes(256, 0), {}, {}});
         return disk;
       }(),
       [] {
         std::map<int, std::string> rows = {{0, "...............*  ................"},
                                            {2, "!---------------  ................"}};
         // Cylinders 3 to 49 hold no tracks and must be spelled out, since mapOf would draw them
         // full.
         for (int c = 3; c < 50; ++c) rows[c] = "----------------  ----------------";
         rows[50] = "----------------  ................";
         return mapOf(51, rows, fileKey(DISK_C_FILES));
       }()},
      {"Disk C with read errors in MUS300, outside it, on a short sector and behind a first "
       "record of the same ID",
       [] {
         ImageLayout disk = standardDisk('C');
         // R 2 is in MUS300, so its error gives a capital A; R 9 of the same track is outside the
         // file and gives x.
         findSector(disk, 4, 2)->status = 0xB0;
         findSector(disk, 4, 3)->status = 0x10;  // deleted data is no error
         findSector(disk, 4, 9)->status = 0xA0;
         // This sector has an error and is short as well, and the expected x shows that the error
         // is drawn in preference to s.
         findSector(disk, 6, 1)->status = 0xE0;
         findSector(disk, 6, 1)->data.resize(10);
         findSector(disk, 6, 2)->status = 0xF0;
         // With no data at all the sector is drawn as a dash, even though its status reports an
         // error.
         findSector(disk, 6, 2)->data.clear();  // delivers nothing
         SectorLayout second = *findSector(disk, 6, 3);
         second.status = 0xB0;
         // The copy with the error comes after the good R 3, which decides the mark, so the map
         // shows a plain dot.
         disk.tracks[6].sectors.push_back(second);
         return disk;
       }(),
       mapOf(40,
             {{0, "...............*  ................"},
              {2, "aAaa....x.......  ................"},
              {3, "x-..............  ................"}},
             fileKey(DISK_C_FILES))},
      {"an unknown identification byte", standardDisk('Z'),
       mapOf(40, {{0, "...............*  ................"}}, "")},
      {"no identification sector",
       [] {
         ImageLayout disk = standardDisk('A');
         // The place of the identification sector turns from * into a dash. The other sectors are
         // still drawn, but without letters, as the disk is not known.
         findSector(disk, 0, 16)->r = 17;
         return disk;
       }(),
       mapOf(40, {{0, "...............-  ................"}}, "")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    ASSERT_TRUE(writeFile(dir.file("in.d88"), buildImage(c.image)));
    const RunResult run = runD88info({"--map", "in.d88"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(mapPart(run.out), c.map);
  }
}

// The image is made by hand with four records on track 1, so that the records listed by --tracks
// can be compared with what the map accepts. Its size is 688 + 4 * 16 + 256 + 300 + 256 + 256 =
// 1820.
TEST(SectorMap, ComesLastAfterTheTrackLines) {
  ScratchDir dir;
  ImageLayout image;
  image.tracks[1].sectors.push_back({0, 1, 2, 1, Bytes(256, 0), {}, {}});
  image.tracks[1].sectors.push_back({0, 1, 3, 1, Bytes(300, 0), {}, {}});  // longer is whole
  // The map goes by the whole ID, not by R alone: this record and the next have data enough but
  // show as dashes at R 4 and R 5.
  image.tracks[1].sectors.push_back({0, 0, 4, 1, Bytes(256, 0), {}, {}});  // wrong head
  image.tracks[1].sectors.push_back({0, 1, 5, 2, Bytes(256, 0), {}, {}});  // wrong size code
  ASSERT_TRUE(writeFile(dir.file("in.d88"), buildImage(image)));
  const RunResult run = runD88info({"--map", "--tracks", "in.d88"}, dir.path());
  EXPECT_EQ(run.status, 0);
  std::map<int, std::string> rows;
  // 40 rows are drawn although a single track exists, and mapOf's default is a full row, so the
  // empty ones are set here.
  for (int c = 0; c < 40; ++c) rows[c] = "----------------  ----------------";
  rows[0] = "----------------  -..-------------";
  EXPECT_EQ(run.out,
            "image 0: offset 0, disk size 1820, media 0x00 (2D), name \"\"\n"
            "  not recognised: no identification sector (track 0, C 0 H 0 R 16 N 1)\n"
            "  tracks: 1 present, 1\n"
            "    track 1 (C 0 H 1): 4 sectors: 0/1/2/1 0/1/3/1[size=300] 0/0/4/1 "
            "0/1/5/2[size=256]\n" +
                mapOf(40, rows, ""));
  // The order of the options must not change the order of the sections.
  EXPECT_EQ(runD88info({"--tracks", "in.d88", "--map"}, dir.path()).out, run.out);
}

// Without --map, the report of an image that is none of the four has no map.
TEST(SectorMap, OnlyWhenAskedFor) {
  ScratchDir dir;
  ASSERT_TRUE(writeFile(dir.file("in.d88"), buildImage(standardDisk('Z', "OTHER"))));
  // The whole report is compared, so a map or a file line for the unknown disk would fail the
  // test.
  EXPECT_EQ(runD88info({"in.d88"}, dir.path()).out,
            "image 0: offset 0, disk size 348848, media 0x00 (2D), name \"OTHER\"\n"
            "  not recognised: identification byte 0x5A\n"
            "  tracks: 80 present, 0-79\n");
}

}  // namespace
