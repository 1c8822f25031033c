// SCP files made in the tests from tracks of records: the container read,
// every track decoded, damaged sectors taken from the revolution that read
// them well or voted from all of them, 96-TPI dumps of 48-TPI disks, and
// files that are broken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "d88/d88_reader.h"
#include "d88_writer.h"
#include "flux_builder.h"
#include "formats/codec/cells.h"
#include "formats/codec/track_encoder.h"
#include "formats/scp/scp_reader.h"
#include "formats/sector_disk.h"
#include "tool_runner.h"
#include "track_records.h"

namespace {

using d88test::Bytes;
using d88test::readFileBytes;
using d88test::runD88cut;
using d88test::runD88info;
using d88test::RunResult;
using d88test::ScratchDir;
using d88test::writeFile;

constexpr int CELLS_2D = 100000;
constexpr double CELL_2D_NS = 2000.0;

std::vector<StoredSector> trackRecords(int cylinder, int head, int count, int idCylinder) {
  std::vector<StoredSector> records;
  for (int r = 1; r <= count; ++r)
    records.push_back(makeRecord(idCylinder, head, r, 1, count, {},
                                 d88test::sectorPattern(trackOf(cylinder, head), r, 5)));
  return records;
}

Cells trackCells(const std::vector<StoredSector>& records) {
  Cells cells;
  std::string reason;
  EXPECT_TRUE(encodeTrack(records, {CELLS_2D}, cells, reason)) << reason;
  return cells;
}

// Three revolutions of every track of `cylinders` x 2, each spun and
// jittered its own way.
std::vector<ScpTrackFlux> diskFlux(int cylinders, int sectors, double lead = 0) {
  std::vector<ScpTrackFlux> tracks;
  for (int track = 0; track < cylinders * HEADS; ++track) {
    ScpTrackFlux flux{track, {}};
    const Cells cells =
        trackCells(trackRecords(cylinderOf(track), headOf(track), sectors, cylinderOf(track)));
    for (int k = 0; k < 3; ++k) {
      std::vector<std::uint32_t> intervals =
          cellsToFlux(cells, CELL_2D_NS,
                      {1.0 + 0.03 * (k - 1), 0.08, static_cast<std::uint32_t>(track * 3 + k)});
      if (lead > 0) intervals.front() += static_cast<std::uint32_t>(lead);
      flux.revolutions.push_back(intervals);
    }
    tracks.push_back(flux);
  }
  return tracks;
}

TEST(Scp, ReadsEveryTrackOfTheDisk) {
  const struct {
    const char* name;
    int resolution;
    double lead;  // ns without flux before a track's first transition
  } cases[] = {
      {"25 ns ticks", 0, 0},
      {"50 ns ticks", 1, 0},
      {"a gap of 3 ms, past the 16-bit ticks", 0, 3e6},
  };
  for (const auto& c : cases) {
    const Bytes file = scpFile(diskFlux(2, 16, c.lead), c.resolution);
    SectorDisk disk;
    std::string label;
    std::string reason;
    std::vector<VotedRecord> voted;
    ASSERT_TRUE(readScp(file.data(), file.size(), disk, label, reason, &voted))
        << c.name << ": " << reason;
    EXPECT_EQ(label, "SCP, 3 revolutions");
    EXPECT_EQ(disk.mediaType(), MEDIA_2D);
    EXPECT_TRUE(voted.empty());
    ASSERT_EQ(disk.tracks.size(), 4u) << c.name;
    for (int track = 0; track < 4; ++track)
      d88test::expectSameRecords(
          disk.tracks[static_cast<std::size_t>(track)],
          trackRecords(cylinderOf(track), headOf(track), 16, cylinderOf(track)),
          c.name + std::string(" track ") + std::to_string(track));
  }
}

// Turns over the data cell of bit `bit` (0 the highest) of byte `byte` of
// the data of the track's `sector`th sector.
void damage(Cells& cells, int sector, int byte, int bit) {
  cells[dataFieldAt(cells, sector) + static_cast<std::size_t>(16 * byte + 2 * bit + 1)] ^= 1;
}

TEST(Scp, CombinesTheRevolutionsOfDamagedSectors) {
  const std::vector<StoredSector> records = trackRecords(0, 0, 8, 0);
  const Cells clean = trackCells(records);
  std::vector<Cells> revolutions(3, clean);
  // R 2: damaged in the first revolution only.
  damage(revolutions[0], 1, 40, 3);
  // R 4: damaged in every revolution, each in a byte of its own.
  damage(revolutions[0], 3, 10, 0);
  damage(revolutions[1], 3, 20, 5);
  damage(revolutions[2], 3, 200, 7);
  // R 6: damaged in every revolution, in the same byte three ways.
  damage(revolutions[0], 5, 7, 1);
  damage(revolutions[1], 5, 7, 2);
  damage(revolutions[2], 5, 7, 4);
  // R 8: its ID damaged in the first revolution, found in the others.
  const std::size_t id8 = dataFieldAt(clean, 7) - (6 + 22 + 12 + 4) * 16U;
  revolutions[0][id8 + 16U * 2 + 1] ^= 1;

  ScpTrackFlux flux{0, {}};
  for (std::size_t k = 0; k < revolutions.size(); ++k)
    flux.revolutions.push_back(
        cellsToFlux(revolutions[k], CELL_2D_NS, {1.02, 0.1, static_cast<std::uint32_t>(k + 1)}));
  const Bytes file = scpFile({flux});
  SectorDisk disk;
  std::string label;
  std::string reason;
  std::vector<VotedRecord> voted;
  ASSERT_TRUE(readScp(file.data(), file.size(), disk, label, reason, &voted)) << reason;
  ASSERT_EQ(disk.tracks.size(), 1u);
  const std::vector<StoredSector>& got = disk.tracks[0];
  ASSERT_EQ(got.size(), 8u);
  for (std::size_t i = 0; i < got.size(); ++i) {
    const SectorHeader fields = got[i].fields();
    EXPECT_EQ(fields.r, static_cast<int>(i) + 1);
    EXPECT_EQ(fields.count, 8);
    const bool unreadable = i == 5;
    EXPECT_EQ(fields.flags.status, unreadable ? STATUS_DATA_CRC : STATUS_NORMAL) << "R " << i + 1;
    // The vote of R 6 takes the first revolution's byte where all three differ.
    Bytes want = records[i].data;
    if (unreadable) want[7] ^= 0x80 >> 1;
    EXPECT_EQ(got[i].data, want) << "R " << i + 1;
  }
  ASSERT_EQ(voted.size(), 1u);
  EXPECT_EQ(voted[0].track, 0);
  EXPECT_EQ(voted[0].record, 3);
}

// A cylinder of a dump: what the IDs of its sectors name, -1 for none.
std::vector<ScpTrackFlux> dumpOf(const std::vector<int>& idCylinders) {
  std::vector<ScpTrackFlux> tracks;
  for (std::size_t cylinder = 0; cylinder < idCylinders.size(); ++cylinder)
    for (int head = 0; head < HEADS; ++head) {
      const int id = idCylinders[cylinder];
      const int track = trackOf(static_cast<int>(cylinder), head);
      const Cells cells = id < 0 ? Cells(CELLS_2D, 0) : trackCells(trackRecords(id, head, 4, id));
      Cells noisy = cells;
      if (id < 0)
        for (std::size_t i = 0; i < noisy.size(); i += 3 + i % 2) noisy[i] = 1;
      tracks.push_back({track, {cellsToFlux(noisy, CELL_2D_NS, {1.0, 0.05, 9})}});
    }
  return tracks;
}

TEST(Scp, ReadsA96TpiDumpOfA48TpiDiskAsTheDisk) {
  const struct {
    const char* name;
    std::vector<int> ids;   // by physical cylinder
    std::vector<int> disk;  // the cylinders read, in order
  } cases[] = {
      {"nothing between", {0, -1, 1, -1, 2, -1}, {0, 1, 2}},
      {"the neighbours picked up between", {0, 1, 1, 2, 2, 2, 3}, {0, 1, 2, 3}},
      {"a 96-TPI disk", {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
      {"one cylinder", {0}, {0}},
  };
  for (const auto& c : cases) {
    const Bytes file = scpFile(dumpOf(c.ids), 0, 0x03);
    SectorDisk disk;
    std::string label;
    std::string reason;
    ASSERT_TRUE(readScp(file.data(), file.size(), disk, label, reason)) << c.name << reason;
    EXPECT_EQ(label, "SCP, 1 revolution");
    ASSERT_EQ(disk.tracks.size(), c.disk.size() * HEADS) << c.name;
    for (std::size_t track = 0; track < disk.tracks.size(); ++track) {
      const int id = c.disk[track / HEADS];
      d88test::expectSameRecords(
          disk.tracks[track],
          trackRecords(static_cast<int>(track / HEADS), static_cast<int>(track % 2), 4, id),
          c.name);
    }
  }
}

// Disk A dumped as flux, three revolutions of every track, and R 3 of track
// 2 damaged in each revolution in a byte of its own: the tools read it as
// the disk, d88info says its format and tags the record the vote mended.
TEST(Scp, TheToolsReadTheDiskAndShowWhatTheVoteMended) {
  ScratchDir dir;
  const Bytes d88 = buildImage(d88test::standardDisk('A', ""));
  ASSERT_TRUE(writeFile(dir.file("disk.d88"), d88));
  D88Reader reader;
  reader.openMemory(d88.data(), d88.size());
  ASSERT_TRUE(reader.selectImage(0));
  SectorDisk disk;
  readSectorDisk(reader, disk);
  std::vector<ScpTrackFlux> tracks;
  for (std::size_t track = 0; track < disk.tracks.size(); ++track) {
    const Cells clean = trackCells(disk.tracks[track]);
    ScpTrackFlux flux{static_cast<int>(track), {}};
    for (int k = 0; k < 3; ++k) {
      Cells cells = clean;
      if (track == 2) damage(cells, 2, 30 * k + 5, k);
      flux.revolutions.push_back(
          cellsToFlux(cells, CELL_2D_NS, {1.0, 0.08, static_cast<std::uint32_t>(track * 3 + k)}));
    }
    tracks.push_back(flux);
  }
  ASSERT_TRUE(writeFile(dir.file("disk.scp"), scpFile(tracks)));

  ScratchDir fromD88, fromScp;
  const RunResult cutD88 = runD88cut({dir.file("disk.d88")}, fromD88.path());
  const RunResult cutScp = runD88cut({dir.file("disk.scp")}, fromScp.path());
  EXPECT_EQ(cutScp.out, cutD88.out);
  ASSERT_EQ(fromScp.entries(), fromD88.entries());
  for (const std::string& name : fromD88.entries())
    EXPECT_EQ(readFileBytes(fromScp.file(name)), readFileBytes(fromD88.file(name))) << name;

  // The same reports with the format said and R 3 of track 2 tagged.
  const RunResult textD88 = runD88info({"--tracks", "disk.d88"}, dir.path());
  const RunResult textScp = runD88info({"--tracks", "disk.scp"}, dir.path());
  EXPECT_EQ(textScp.status, 0);
  std::string want = textD88.out;
  const std::string track2 = "track 2 (C 1 H 0): 16 sectors: 1/0/1/1 1/0/2/1 1/0/3/1";
  ASSERT_NE(want.find(track2), std::string::npos) << want;
  want.insert(want.find(track2) + track2.size(), "[voted]");
  EXPECT_EQ(textScp.out, "format: SCP, 3 revolutions\n" + want);
  // The format line in the reader's language, the revolutions counted in its words.
  d88test::RunOptions japanese;
  japanese.locale = {"LANG=ja_JP.UTF-8"};
  const RunResult firstLine = runD88info({"disk.scp"}, dir.path(), japanese);
  EXPECT_EQ(firstLine.out.substr(0, firstLine.out.find('\n')),
            "\xE5\xBD\xA2\xE5\xBC\x8F: SCP (\xE5\x90\x84\xE3\x83\x88\xE3\x83\xA9\xE3\x83\x83"
            "\xE3\x82\xAF 3 \xE5\x91\xA8)");  // 形式: SCP (各トラック 3 周)

  const RunResult jsonD88 = runD88info({"--json", "--tracks", "disk.d88"}, dir.path());
  const RunResult jsonScp = runD88info({"--json", "--tracks", "disk.scp"}, dir.path());
  want = jsonD88.out;
  const std::string start = R"({"path":"disk.d88",)";
  const std::string record3 = R"("r":3,"n":1,"density":0,"deleted":0,"status":0,"size":256,)"
                              R"("read_error":false)";
  ASSERT_EQ(want.rfind(start, 0), 0u);
  want.insert(want.find(record3, want.find(R"({"track":2,)")) + record3.size(), R"(,"voted":true)");
  want.replace(0, start.size(), R"({"path":"disk.scp","format":"scp",)");
  EXPECT_EQ(jsonScp.out, want);
}

TEST(Scp, RefusesBrokenFiles) {
  const Bytes good = scpFile(diskFlux(1, 2));
  const auto with = [&good](std::size_t at, std::vector<unsigned char> bytes) {
    Bytes file = good;
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    return file;
  };
  const std::size_t track0 = 0x2B0;
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"cut short in the header", Bytes(good.begin(), good.begin() + 0x100)},
      {"no revolutions", with(5, {0})},
      {"8-bit flux", with(9, {8})},
      {"a track header outside the file", with(0x10, {0xFF, 0xFF, 0xFF, 0x00})},
      {"a track header that is none", with(track0, {'T', 'R', 'X'})},
      {"flux outside the file", with(track0 + 4 + 4, {0xFF, 0xFF, 0xFF, 0x00})},
      {"the file cut in the flux", Bytes(good.begin(), good.end() - 1)},
      // Six tracks pointed at the first one's flux.
      {"flux shared by tracks", with(0x14, {0xB0, 0x02, 0,    0, 0xB0, 0x02, 0,    0, 0xB0, 0x02, 0,
                                            0,    0xB0, 0x02, 0, 0,    0xB0, 0x02, 0, 0})},
  };
  for (const auto& c : cases) {
    SectorDisk disk;
    std::string label;
    std::string reason;
    EXPECT_FALSE(readScp(c.file.data(), c.file.size(), disk, label, reason)) << c.name;
    EXPECT_FALSE(reason.empty()) << c.name;
  }
}

}  // namespace
