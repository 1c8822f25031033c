// d88merge: what it makes of each record, the order of a merged track, its
// report, and that d88cut then cuts whole files from what it wrote.
#include <gtest/gtest.h>

#include <unistd.h>
#include <sstream>

#include "d88/d88_format.h"
#include "d88/d88_reader.h"
#include "d88_writer.h"
#include "expected_files.h"
#include "merge/image_merge.h"
#include "merge/merge_checks.h"
#include "merge/merge_run.h"
#include "tool_runner.h"
#include "web/merge_view.h"

using namespace d88test;

namespace {

// Writes each dump as a.d88, b.d88, ... and merges them in that order.
RunResult mergeDumps(const ScratchDir& dir, const std::vector<std::vector<ImageLayout>>& dumps,
                     bool write = true) {
  // Names stay relative because the tool runs in the scratch folder, so the report quotes them as
  // a.d88 and b.d88. With write false no -o is passed, and the tool merges and reports without
  // making a file.
  std::vector<std::string> args;
  if (write) args = {"-o", "out.d88"};
  for (std::size_t k = 0; k < dumps.size(); ++k) {
    // The letter follows the position: dump 0 becomes a.d88 and dump 2 becomes c.d88. The expected
    // reports rely on this, so the order of the dumps given is also their order in the merge.
    const std::string name = std::string(1, static_cast<char>('a' + k)) + ".d88";
    // EXPECT and not ASSERT, since a fatal gtest assertion returns without a value and cannot be
    // used in a function that returns a RunResult.
    EXPECT_TRUE(writeFile(dir.file(name), buildFile(dumps[k])));
    args.push_back(name);
  }
  return runD88merge(args, dir.path());
}

// The summary line of an image of `sectors` records, all clean but `others`.
std::string summary(int sectors, int recovered, int voted, int contested, int unresolved) {
  // Clean is what the other four counts leave over: summary(1280, 2, 1, 1, 1) says 1280 - 5 = 1275
  // clean. The image number is fixed at 0, so this serves dumps of one image only.
  const int clean = sectors - recovered - voted - contested - unresolved;
  return "image 0: " + std::to_string(sectors) + " sectors: " + std::to_string(clean) + " clean, " +
         std::to_string(recovered) + " recovered, " + std::to_string(voted) + " voted, " +
         std::to_string(contested) + " contested, " + std::to_string(unresolved) + " unresolved\n";
}

// The disk is taken by value, so the caller's layout stays as it was and one base disk can serve
// many cases. The sector must exist, as the pointer found is used unchecked.
ImageLayout withStatus(ImageLayout disk, int track, int r, int status) {
  findSector(disk, track, r)->status = status;
  return disk;
}

// The same records under another disk name: another dump, not a copy.
ImageLayout named(ImageLayout disk, const std::string& name) {
  // d88merge refuses two dumps that hold the same bytes, so dumps with equal records need
  // something else that differs. The name changes the file without touching a record.
  disk.name = name;
  return disk;
}

// Changes one byte and leaves status and length alone, so the copy still counts as good but
// disagrees with the others. Calls with different values of `first` give copies that disagree with
// each other too.
ImageLayout withData(ImageLayout disk, int track, int r, unsigned char first) {
  findSector(disk, track, r)->data[5] = first;
  return disk;
}

// The report of three dumps of Disk B, each broken in other places.
TEST(Merge, ReportsEveryRecordThatIsNotClean) {
  ImageLayout a = standardDisk('B');
  ImageLayout b = standardDisk('B');
  ImageLayout c = standardDisk('B');
  // Missing from a.d88 while b.d88 and c.d88 agree: recovered, and the earliest dump with a good
  // copy is the one named.
  removeSector(a, 41, 5);
  // Two different kinds of bad copy, a read error in a.d88 and 100 of 256 bytes in b.d88, leave
  // c.d88 as the only good one.
  findSector(a, 52, 4)->status = 0xB0;
  findSector(b, 52, 4)->data.resize(100);
  // One bit differs but the status stays normal, so b.d88's copy is good and takes part in the
  // vote, which it loses two to one.
  findSector(b, 53, 2)->data[7] ^= 1;
  // No dump has a good copy of this record: two read errors and one missing. It is unresolved, and
  // a.d88's copy is kept with its error, which is why one file of Disk B is reported with read
  // errors.
  findSector(a, 53, 8)->status = 0xB0;
  findSector(b, 53, 8)->status = 0xB0;
  removeSector(c, 53, 8);
  // Here c.d88's read error takes it out of the vote, so a.d88 and b.d88 stand one against one.
  // That tie is contested and the earlier dump's copy is kept.
  findSector(b, 63, 9)->data[7] ^= 1;
  findSector(c, 63, 9)->status = 0xE0;
  ScratchDir dir;
  const RunResult run = mergeDumps(dir, {{a}, {b}, {c}});
  EXPECT_EQ(run.out,
            summary(1280, 2, 1, 1, 1) +
                "  track 41: C 20 H 1 R 5 N 1: recovered from b.d88 (a.d88: missing)\n"
                "  track 52: C 26 H 0 R 4 N 1: recovered from c.d88 (a.d88: read error 0xB0, "
                "b.d88: 100 of 256 bytes)\n"
                "  track 53: C 26 H 1 R 2 N 1: voted: a.d88 and c.d88 against b.d88\n"
                "  track 53: C 26 H 1 R 8 N 1: unresolved, kept a.d88 (a.d88: read error 0xB0, "
                "b.d88: read error 0xB0, c.d88: missing)\n"
                "  track 63: C 31 H 1 R 9 N 1: contested: a.d88 against b.d88, kept a.d88\n"
                "  Disk B: 11 of 12 files complete, 1 with read errors\n"
                "wrote out.d88\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 1) << "a record is contested and one unresolved";
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a.d88", "b.d88", "c.d88", "out.d88"}))
      << "OUT is still written, and no temporary file is left";
}

// A small disk: track 10 (C 5, H 0) with sectors 1 to 4 of 256 bytes.
ImageLayout smallDisk() {
  // There is no track 0, so reports on this disk end in "not recognised: no identification sector"
  // and the exit status depends on the records alone.
  ImageLayout disk;
  for (int r = 1; r <= 4; ++r)
    disk.tracks[10].sectors.push_back({5, 0, r, 1, sectorPattern(10, r, 7), {}, {}});
  return disk;
}

// Each row gives the dumps in order and the exact report. A copy is good when it has no read error
// and exactly 128 << N bytes. Good copies that agree, beside a bad or missing one, make a record
// recovered; if they differ, the majority wins the vote and a tie is contested; with no good copy
// the record is unresolved. Only the last two give status 1.
TEST(Merge, DecidesEachRecordFromItsGoodCopies) {
  const ImageLayout disk = smallDisk();
  ImageLayout twoOfR3 = disk;  // a second record of R 3, after R 4
  twoOfR3.tracks[10].sectors.push_back(*findSector(disk, 10, 3));
  // The changed bit makes the two R 3 records differ, so pairing the first of one dump with the
  // second of the other would show up as a contest instead of the single recovery expected.
  twoOfR3.tracks[10].sectors.back().data[9] ^= 1;
  ImageLayout absent = disk;
  // A zero offset marks the track absent although its records are still stored in the file, so all
  // four count as missing from this dump.
  absent.trackOffsets[10] = 0;
  ImageLayout sizeCode2 = disk;  // R 2 says N 2 but holds 256 bytes
  // N is part of a record's identity, so R 2 N 2 is a different record from R 2 N 1 and the merged
  // track has five records, not four. N 2 calls for 128 << 2 = 512 bytes, so the 256 held here
  // make it short.
  findSector(sizeCode2, 10, 2)->n = 2;
  ImageLayout longer = disk;  // R 2 holds more than 128 << N bytes
  // Too many bytes disqualify a copy just as too few do: 300 is not the 256 that N 1 calls for.
  findSector(longer, 10, 2)->data.resize(300);
  // Status 0x10 together with the deleted mark is not a read error. The copy therefore still has a
  // vote, and against a differing good copy the result is a contest, not a recovery.
  ImageLayout deleted = withStatus(disk, 10, 2, 0x10);
  findSector(deleted, 10, 2)->deleted = 0x10;

  const struct {
    const char* what;
    std::vector<ImageLayout> dumps;
    std::string lines;  // the summary and every line for a record that is not clean
    int status;
  } cases[] = {
      {"one dump", {disk}, summary(4, 0, 0, 0, 0), 0},
      {"all agree", {disk, named(disk, "B"), named(disk, "C")}, summary(4, 0, 0, 0, 0), 0},
      {"deleted data read normally is a good copy",
       {deleted, withData(disk, 10, 2, 1)},
       summary(4, 0, 0, 1, 0) + "  track 10: C 5 H 0 R 2 N 1: contested: a.d88 against b.d88, "
                                "kept a.d88\n",
       1},
      {"a read error recovered",
       {withStatus(disk, 10, 2, 0xA0), disk},
       summary(4, 1, 0, 0, 0) +
           "  track 10: C 5 H 0 R 2 N 1: recovered from b.d88 (a.d88: read error 0xA0)\n",
       0},
      {"a missing record recovered",
       {[&] {
          ImageLayout d = disk;
          removeSector(d, 10, 3);
          return d;
        }(),
        disk},
       summary(4, 1, 0, 0, 0) +
           "  track 10: C 5 H 0 R 3 N 1: recovered from b.d88 (a.d88: missing)\n",
       0},
      {"a short sector recovered, after another short one",
       {[&] {
          ImageLayout d = disk;
          findSector(d, 10, 4)->data.resize(10);
          return d;
        }(),
        [&] {
          ImageLayout d = withStatus(disk, 10, 4, 0xB0);
          // This copy is both short and has a read error. The report names only the read error, as
          // the expected line shows.
          findSector(d, 10, 4)->data.resize(5);
          return d;
        }(),
        disk},
       summary(4, 1, 0, 0, 0) + "  track 10: C 5 H 0 R 4 N 1: recovered from c.d88 (a.d88: 10 "
                                "of 256 bytes, b.d88: read error 0xB0)\n",
       0},
      {"data sizes other than 128 << N are no good copies",
       {sizeCode2, longer, disk},
       summary(5, 1, 0, 0, 1) +
           "  track 10: C 5 H 0 R 2 N 2: unresolved, kept a.d88 (a.d88: 256 of 512 bytes, b.d88: "
           "missing, c.d88: missing)\n"
           "  track 10: C 5 H 0 R 2 N 1: recovered from c.d88 (a.d88: missing, b.d88: 300 of 256 "
           "bytes)\n",
       1},
      {"an absent track recovered",
       {absent, disk},
       summary(4, 4, 0, 0, 0) +
           "  track 10: C 5 H 0 R 1 N 1: recovered from b.d88 (a.d88: missing)\n"
           "  track 10: C 5 H 0 R 2 N 1: recovered from b.d88 (a.d88: missing)\n"
           "  track 10: C 5 H 0 R 3 N 1: recovered from b.d88 (a.d88: missing)\n"
           "  track 10: C 5 H 0 R 4 N 1: recovered from b.d88 (a.d88: missing)\n",
       0},
      {"voted against the first dump",
       {withData(disk, 10, 1, 1), disk, named(disk, "C")},
       summary(4, 0, 1, 0, 0) +
           "  track 10: C 5 H 0 R 1 N 1: voted: b.d88 and c.d88 against a.d88\n",
       0},
      {"a three-way tie",
       {withData(disk, 10, 1, 1), withData(disk, 10, 1, 2), withData(disk, 10, 1, 3)},
       summary(4, 0, 0, 1, 0) + "  track 10: C 5 H 0 R 1 N 1: contested: a.d88 against b.d88 and "
                                "c.d88, kept a.d88\n",
       1},
      {"a tie among later dumps keeps the earliest of them",
       {withStatus(disk, 10, 1, 0xB0), withData(disk, 10, 1, 2), withData(disk, 10, 1, 3)},
       summary(4, 0, 0, 1, 0) + "  track 10: C 5 H 0 R 1 N 1: contested: b.d88 against c.d88, "
                                "kept b.d88\n",
       1},
      {"unresolved keeps the copy with the most bytes",
       {[&] {
          ImageLayout d = withStatus(disk, 10, 3, 0xF0);
          // The three bad copies hold 100, 200 and 256 bytes. The third is kept for its length,
          // even though it has a read error and the second, with 200 bytes, has none.
          findSector(d, 10, 3)->data.resize(100);
          return d;
        }(),
        [&] {
          ImageLayout d = disk;
          findSector(d, 10, 3)->data.resize(200);
          return d;
        }(),
        withStatus(disk, 10, 3, 0xF0)},
       summary(4, 0, 0, 0, 1) + "  track 10: C 5 H 0 R 3 N 1: unresolved, kept c.d88 (a.d88: "
                                "read error 0xF0, b.d88: 200 of 256 bytes, c.d88: read error "
                                "0xF0)\n",
       1},
      {"two records of one ID matched by rank",
       {[&] {
          ImageLayout d = twoOfR3;
          // Only the second R 3 is damaged. The first ones agree and stay clean, and the report
          // marks the recovered record #2.
          d.tracks[10].sectors.back().status = 0xB0;
          return d;
        }(),
        twoOfR3},
       summary(5, 1, 0, 0, 0) +
           "  track 10: C 5 H 0 R 3 N 1 #2: recovered from b.d88 (a.d88: read error 0xB0)\n",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    std::vector<std::vector<ImageLayout>> dumps;
    // Each layout becomes a dump of its own with a single image, since the cases compare dumps and
    // not images within one file.
    for (const ImageLayout& dump : c.dumps) dumps.push_back({dump});
    const RunResult run = mergeDumps(dir, dumps, false);
    // With nothing written there is no "wrote out.d88" line, so the report ends with the disk's
    // verdict.
    EXPECT_EQ(run.out, c.lines + "  not recognised: no identification sector\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(dir.entries().size(), c.dumps.size()) << "without -o nothing is written";
  }
}

// The records of a merged track, as d88info --tracks lists them.
std::string mergedTrack(const ScratchDir& dir, int track) {
  // Reads the written out.d88 through d88info, so the merge must have run with -o in this folder
  // first. A track that is not listed gives an empty string.
  std::istringstream lines(runD88info({"--tracks", "out.d88"}, dir.path()).out);
  // The trailing space keeps track 1 from matching the line for track 10.
  const std::string start = "    track " + std::to_string(track) + " ";
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(start, 0) == 0) return line.substr(line.find("sectors: ") + 9);
  return "";
}

// Expected orders are written C/H/R/N. In the last case b.d88 and c.d88 both have three good
// copies, so the earlier, b.d88, sets 1 2 5; c.d88 then adds R 3 straight after its neighbour R 1,
// giving 1 3 2 5.
TEST(Merge, OrdersATrackByItsBestDumpAndFitsInTheRest) {
  const ImageLayout disk = smallDisk();
  // Every sector holds the same bytes, so no record is ever contested and the dumps differ only in
  // order, in which records they hold and in read errors.
  const auto sector = [](int r) { return SectorLayout{5, 0, r, 1, Bytes(256, 9), {}, {}}; };
  // `rs` gives the R numbers in stored order; those also in `bad` get a read error. In the third
  // case that leaves a.d88 one good copy against b.d88's three, so b.d88's order is used.
  const auto track = [&](std::vector<int> rs, std::vector<int> bad = {}) {
    ImageLayout d;
    for (const int r : rs) {
      d.tracks[10].sectors.push_back(sector(r));
      for (const int b : bad)
        if (b == r) d.tracks[10].sectors.back().status = 0xB0;
    }
    return d;
  };
  const struct {
    const char* what;
    std::vector<ImageLayout> dumps;
    const char* order;
  } cases[] = {
      {"a record only a later dump holds goes after its neighbour there",
       {track({1, 2, 4, 6}), track({1, 2, 3, 4})},
       "5/0/1/1 5/0/2/1 5/0/3/1 5/0/4/1 5/0/6/1"},
      {"one that comes first there goes first",
       {track({2, 3, 4}), track({9, 2, 3})},
       "5/0/9/1 5/0/2/1 5/0/3/1 5/0/4/1"},
      {"the dump with the most good copies sets the order",
       {track({3, 2, 1}, {3, 2}), track({1, 2, 3})},
       "5/0/1/1 5/0/2/1 5/0/3/1"},
      {"the earliest on a tie", {track({3, 2, 1}), track({1, 2, 3})}, "5/0/3/1 5/0/2/1 5/0/1/1"},
      {"records the later dumps add, in dump order",
       {track({1, 5}), track({1, 2, 5}), track({1, 3, 5})},
       "5/0/1/1 5/0/3/1 5/0/2/1 5/0/5/1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    std::vector<std::vector<ImageLayout>> dumps;
    for (const ImageLayout& dump : c.dumps) dumps.push_back({dump});
    mergeDumps(dir, dumps);
    EXPECT_EQ(mergedTrack(dir, 10), c.order);
  }
}

// Tracks that start where an earlier one does in every dump are merged
// once, stored once and reported in a line; so is a run of records of one
// C, H, R and N with the same outcome, so that the merge stays in
// proportion to its dumps.
TEST(Merge, SaysAndStoresRepeatedRecordsOnce) {
  ScratchDir dir;
  ImageLayout image;
  // Three records with one identity and the same read error, told apart only by rank. Their
  // outcomes match, so they share one line marked #1-#3.
  for (int rank = 0; rank < 3; ++rank) {
    image.tracks[0].sectors.push_back({0, 0, 5, 1, Bytes(256, 0x11), {}, {}});
    image.tracks[0].sectors.back().status = 0xB0;
  }
  image.tracks[0].sectors.push_back({0, 0, 6, 1, Bytes(256, 0x22), {}, {}});
  // These tracks point at the place where track 0 starts, so they share its records. Track 4 is
  // left out on purpose: the gap splits the report into "tracks 1-3" and "track 5".
  for (const int t : {1, 2, 3, 5}) image.trackOffsets[t] = HEADER_SIZE;
  ImageLayout other = image;
  other.name = "OTHER";
  const RunResult run = mergeDumps(dir, {{image}, {other}});
  EXPECT_EQ(run.status, 1);
  // Shared tracks still count in full: 5 tracks of 4 records make 20, of which 5 times 3 are
  // unresolved and 5 are clean.
  EXPECT_EQ(run.out, summary(20, 0, 0, 0, 15) +
                         "  track 0: C 0 H 0 R 5 N 1 #1-#3: unresolved, kept a.d88 (a.d88: read "
                         "error 0xB0, b.d88: read error 0xB0)\n"
                         "  tracks 1-3: the records of track 0\n"
                         "  track 5: the records of track 0\n"
                         "  not recognised: no identification sector\n"
                         "wrote out.d88\n");
  const Bytes merged = readFileBytes(dir.file("out.d88"));
  // The file holds the header and four records only. Storing the shared tracks separately would
  // make it five times as many records.
  ASSERT_EQ(merged.size(), static_cast<std::size_t>(HEADER_SIZE + 4 * (SECTOR_HEADER_SIZE + 256)));
  const auto offsetOf = [&merged](int t) {
    return readLe32(merged.data() + TRACK_TABLE_OFFSET + TRACK_ENTRY_SIZE * t);
  };
  for (const int t : {0, 1, 2, 3, 5})
    EXPECT_EQ(offsetOf(t), static_cast<std::uint32_t>(HEADER_SIZE)) << t;
  EXPECT_EQ(offsetOf(4), 0u);
}

// A track whose walk holds more records than a track can is merged with the
// first 256 and says how many it does not keep, the most of any dump, out
// of the counts and with status 1, in text and JSON.
TEST(Merge, SaysTheRecordsATrackCannotHold) {
  const auto trackOf = [](int records, int count) {
    ImageLayout image;
    for (int k = 0; k < records; ++k) {
      // R starts again at 1 after 200 records, so 300 records include second ones of R 1 to 100,
      // which are told apart by rank. N 0 makes each 128 bytes.
      image.tracks[5].sectors.push_back({0, 0, 1 + k % 200, 0, Bytes(128, 0x33), {}, {}});
      // The count is set explicitly on each record to the whole number stored, also where that is
      // more than 256.
      image.tracks[5].sectors.back().count = count;
    }
    return image;
  };
  const struct {
    const char* what;
    ImageLayout a, b;
    // The larger excess of the two dumps, not their sum: 257 and 290 records are 1 and 34 past
    // 256, so 34 is expected.
    int past;
    const char* line;
  } cases[] = {
      {"300 records in both", trackOf(300, 300), named(trackOf(300, 300), "B"), 44,
       "  track 5: 44 records past the 256 a track holds are not kept\n"},
      {"the most of either dump", trackOf(257, 257), named(trackOf(290, 290), "B"), 34,
       "  track 5: 34 records past the 256 a track holds are not kept\n"},
      {"one past", trackOf(257, 257), named(trackOf(256, 256), "B"), 1,
       "  track 5: 1 record past the 256 a track holds is not kept\n"},
      {"256 fit", trackOf(256, 256), named(trackOf(256, 256), "B"), 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const RunResult run = mergeDumps(dir, {{c.a}, {c.b}});
    // The records left out appear in none of the counts: 256 are reported, all clean, and only the
    // extra line and the status tell of the rest.
    EXPECT_EQ(run.out, summary(256, 0, 0, 0, 0) + c.line +
                           "  not recognised: no identification sector\n"
                           "wrote out.d88\n");
    EXPECT_EQ(run.status, c.past > 0 ? 1 : 0);
    EXPECT_EQ(mergedTrack(dir, 5).substr(0, 7), "0/0/1/0");
    // Merges the a.d88 and b.d88 that mergeDumps left in the folder once more, this time without
    // an OUT.
    const RunResult json = runD88merge({"--json", "a.d88", "b.d88"}, dir.path());
    const std::string notKept =
        c.past > 0 ? "[{\"track\":5,\"records\":" + std::to_string(c.past) + "}]" : "[]";
    EXPECT_NE(json.out.find("\"records_not_kept\":" + notKept), std::string::npos) << json.out;

    // The page's view of the same merge says it among the image's lines.
    std::vector<D88Reader> readers(2);
    MergeReport report;
    report.dumps = {dir.file("a.d88"), dir.file("b.d88")};
    for (std::size_t k = 0; k < readers.size(); ++k)
      ASSERT_TRUE(readers[k].open(report.dumps[k].c_str()));
    // The merged bytes are dropped, as only the report is needed to build the view.
    ASSERT_TRUE(mergeImages(
        readers, [](const std::vector<unsigned char>&) {}, report));
    const MergeView view = mergeView(report, Language::English);
    ASSERT_EQ(view.images.size(), 1U);
    EXPECT_EQ(view.images[0].lines,
              *c.line != 0 ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    EXPECT_EQ(view.status, c.past > 0 ? 1 : 0);
  }
}

// The model the report is rendered from: per record its identity, how it
// was settled, the dump kept and each dump's copy; the counts; the lines the
// text joins; and what d88cut would cut from the merged image.
TEST(MergeModel, HoldsEachRecordAsItWasSettled) {
  const ImageLayout disk = smallDisk();
  // a.d88 is bad at R 3 and short at R 4, b.d88 differs at R 1 and c.d88 is whole. So R 1 is
  // voted, R 2 clean, and R 3 and R 4 are recovered from b.d88, the earliest good copy.
  ImageLayout shortOne = withStatus(disk, 10, 3, 0xB0);
  findSector(shortOne, 10, 4)->data.resize(10);
  const std::vector<ImageLayout> layouts = {shortOne, withData(disk, 10, 1, 1), disk};
  ScratchDir dir;
  std::vector<D88Reader> dumps(layouts.size());
  MergeReport report;
  for (std::size_t k = 0; k < layouts.size(); ++k) {
    report.dumps.push_back(dir.file(std::string(1, static_cast<char>('a' + k)) + ".d88"));
    ASSERT_TRUE(writeFile(report.dumps[k], buildFile({layouts[k]})));
    ASSERT_TRUE(dumps[k].open(report.dumps[k].c_str()));
  }
  std::vector<unsigned char> written;
  ASSERT_TRUE(mergeImages(
      dumps, [&](const std::vector<unsigned char>& bytes) { written = bytes; }, report));
  ASSERT_EQ(report.images.size(), 1U);
  const MergedImage& image = report.images[0];
  // In the order clean, recovered, voted, contested, unresolved.
  EXPECT_EQ(image.counts, (std::array<int, 5>{1, 2, 1, 0, 0}));

  using K = CopyState::Kind;
  const struct {
    int r;
    Settlement settlement;
    int kept;
    // The data group numbers the distinct contents among the good copies: at R 1, a.d88 and c.d88
    // share group 0 and b.d88 is group 1. A copy that is not good has group -1. The byte count is
    // filled in for the short copy and is 0 in the others.
    std::vector<std::array<int, 4>> copies;  // kind, status, bytes, data group
  } expected[] = {
      {1, Settlement::Voted, 0, {{K::Good, 0, 0, 0}, {K::Good, 0, 0, 1}, {K::Good, 0, 0, 0}}},
      {3,
       Settlement::Recovered,
       1,
       {{K::ReadError, 0xB0, 0, -1}, {K::Good, 0, 0, 0}, {K::Good, 0, 0, 0}}},
      {4,
       Settlement::Recovered,
       1,
       {{K::Short, 0, 10, -1}, {K::Good, 0, 0, 0}, {K::Good, 0, 0, 0}}},
  };
  // Fatal, because the loop below uses the same index into `expected` and would read past its end
  // if there were more records.
  ASSERT_EQ(image.notClean.size(), std::size(expected));
  for (std::size_t i = 0; i < image.notClean.size(); ++i) {
    const ReportedRecord& got = image.notClean[i];
    SCOPED_TRACE(expected[i].r);
    EXPECT_EQ(got.track, 10);
    EXPECT_EQ(got.sameAs, -1);
    EXPECT_EQ((std::array<int, 5>{got.record.id.c, got.record.id.h, got.record.id.r,
                                  got.record.id.n, got.record.id.rank}),
              (std::array<int, 5>{5, 0, expected[i].r, 1, 0}));
    EXPECT_EQ(got.record.settlement, expected[i].settlement);
    EXPECT_EQ(got.record.kept, expected[i].kept);
    std::vector<std::array<int, 4>> copies;
    for (const CopyState& copy : got.record.copies)
      copies.push_back({copy.kind, copy.status, copy.got, copy.group});
    EXPECT_EQ(copies, expected[i].copies);
  }
  // R 3 and R 4, both recovered from b.d88 but from other states of a.d88,
  // are two lines.
  EXPECT_EQ(image.lines.size(), 3U);
  EXPECT_EQ(image.cuts.id.kind, nullptr) << "the small disk is none of the four";
  EXPECT_TRUE(report.settled());
  // Recovered and voted records count as settled, so they do not raise the status.
  EXPECT_EQ(report.status(), 0);
  EXPECT_FALSE(written.empty());
}

// A dump whose image cannot be read again when it is merged (the file
// changed under the reader) stops the merge instead of lending it a zeroed
// header.
TEST(MergeImage, AnImageThatCannotBeSelectedIsAnError) {
  ScratchDir dir;
  const std::vector<std::string> names = {dir.file("a.d88"), dir.file("b.d88")};
  for (const std::string& name : names)
    ASSERT_TRUE(writeFile(name, buildFile({standardDisk('B'), standardDisk('B')})));
  std::vector<D88Reader> dumps(2);
  // The readers must be opened while both files are whole, so that each knows of two images.
  // Cutting the file before this would test opening a damaged dump instead.
  for (std::size_t k = 0; k < dumps.size(); ++k) ASSERT_TRUE(dumps[k].open(names[k].c_str()));
  // One image is 688 + 80 * 4352 = 348848 bytes. The cut leaves b.d88's first image whole and only
  // 100 bytes of the second one's 688-byte header.
  ASSERT_EQ(truncate(names[1].c_str(), 348848 + 100), 0);  // b's second header is gone

  MergeRefusal refusal;
  const ImageMerge first = mergeImage(dumps, 0);
  // Image 0 lies before the cut in both files, so it still merges; the failure concerns one image
  // and not the whole dump.
  EXPECT_TRUE(imageWritable(first, 0, names, refusal)) << refusalText(refusal, Language::English);
  const ImageMerge second = mergeImage(dumps, 1);
  // This is the index of the dump that failed, here b.d88. imageWritable uses it to put the right
  // name in the refusal, so `names` must be in the order of the readers.
  EXPECT_EQ(second.unreadable, 1);
  EXPECT_TRUE(second.bytes.empty());
  EXPECT_FALSE(imageWritable(second, 1, names, refusal));
  EXPECT_EQ(refusal.kind, RefusalKind::UnreadableImage);
  EXPECT_EQ(refusal.image, 1);
  EXPECT_EQ(refusal.name, names[1]);
  EXPECT_EQ(refusalText(refusal, Language::English), "cannot read image 1 of " + names[1]);
}

}  // namespace
