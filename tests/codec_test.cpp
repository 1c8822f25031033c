// The MFM/FM codec: the CRC's fixed values, the cells of bytes and marks, and
// tracks laid out by the encoder read back by the mark scanner as the
// records they were made from.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "d88_writer.h"
#include "formats/codec/cells.h"
#include "formats/codec/crc16.h"
#include "formats/codec/track_decoder.h"
#include "formats/codec/track_encoder.h"
#include "formats/sector_disk.h"
#include "track_records.h"

namespace {

using d88test::Bytes;
using d88test::expectSameRecords;

TEST(Crc16, FixedValues) {
  const struct {
    Bytes bytes;
    std::uint16_t crc;
  } cases[] = {
      {{0xA1, 0xA1, 0xA1, 0xFE, 0x00, 0x00, 0x01, 0x01}, 0xFA0C},  // an MFM ID
      {{0xFE, 0x00, 0x00, 0x01, 0x00}, 0xD2C3},                    // an FM ID
      {{0xA1, 0xA1, 0xA1}, 0xCDB4},
      {{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x29B1},
  };
  for (const auto& c : cases) EXPECT_EQ(crc16(c.bytes.data(), c.bytes.size()), c.crc);
  // Carried on, it is the CRC of the whole.
  const unsigned char id[] = {0xA1, 0xA1, 0xA1, 0xFE, 0x00, 0x00, 0x01, 0x01};
  EXPECT_EQ(crc16(id + 4, 4, crc16(id, 4)), 0xFA0C);
}

std::string cellText(const Cells& cells) {
  std::string text;
  for (const std::uint8_t cell : cells) text += cell != 0 ? '1' : '0';
  return text;
}

TEST(Cells, BytesAndMarks) {
  Cells cells;
  CellWriter out(cells);
  out.mfmByte(0x00);  // after a 0 data bit every clock is 1
  out.mfmByte(0x4E);
  out.mfmPattern(MFM_SYNC_A1);
  out.mfmByte(0xFE);
  EXPECT_EQ(cellText(cells),
            "1010101010101010"
            "1001001001010100"
            "0100010010001001"
            "0101010101010100");
  EXPECT_EQ(mfmByteAt(cells, 16), 0x4E);
  EXPECT_EQ(mfmByteAt(cells, 32), 0xA1);
  EXPECT_EQ(mfmByteAt(cells, 48), 0xFE);

  // The FM marks are their bytes with clock C7 (D7 for the index mark).
  EXPECT_EQ(CellWriter::fmCells(0xC7, 0xFE), FM_ID_MARK);
  EXPECT_EQ(CellWriter::fmCells(0xC7, 0xFB), FM_DATA_MARK);
  EXPECT_EQ(CellWriter::fmCells(0xC7, 0xF8), FM_DELETED_MARK);
  EXPECT_EQ(CellWriter::fmCells(0xD7, 0xFC), FM_INDEX_MARK);
  Cells fm;
  CellWriter fmOut(fm);
  fmOut.fmByte(0x5A);  // each FM cell is two, the second empty
  EXPECT_EQ(cellText(fm),
            "10001010"
            "10001010"
            "10101000"
            "10101000");
  EXPECT_EQ(fmByteAt(fm, 0), 0x5A);
}

StoredSector record(int c, int h, int r, int n, std::size_t length, SectorFlags flags = {}) {
  return makeRecord(c, h, r, n, 0, flags,
                    d88test::sectorPattern(c * 2 + h, r, 7, static_cast<int>(length)));
}

std::vector<StoredSector> standardTrack(int track, int count, int n, SectorFlags flags = {}) {
  std::vector<StoredSector> records;
  for (int r = 1; r <= count; ++r)
    records.push_back(
        record(track / 2, track % 2, r, n, static_cast<std::size_t>(128) << n, flags));
  return records;
}

TEST(TrackCodec, EncodedTracksDecodeToTheirRecords) {
  const SectorFlags fm{DENSITY_SINGLE, 0, STATUS_NORMAL};
  struct Case {
    std::string name;
    std::vector<StoredSector> records;
  };
  std::vector<Case> cases = {
      {"2D MFM", standardTrack(5, 16, 1)},
      {"FM", standardTrack(0, 16, 0, fm)},
      {"no records", {}},
      {"sizes 128 to 1024",
       {record(1, 0, 1, 0, 128), record(1, 0, 2, 1, 256), record(1, 0, 3, 2, 512),
        record(1, 0, 4, 3, 1024)}},
      {"8 x 512", standardTrack(3, 8, 2)},
      {"FM and MFM in one track",
       {record(0, 0, 1, 0, 128, fm), record(0, 0, 2, 1, 256), record(0, 0, 3, 0, 128, fm)}},
      {"IDs out of the ordinary",
       {record(0x55, 0x01, 0xF7, 1, 256), record(0, 0, 0xFF, 1, 256), record(9, 9, 9, 1, 256)}},
  };
  Case marks{"deleted marks and read errors", standardTrack(2, 10, 1)};
  const SectorFlags special[] = {
      {DENSITY_DOUBLE, DELETED_MARK, STATUS_DELETED_DATA},
      {DENSITY_DOUBLE, DELETED_MARK, STATUS_NORMAL},
      {DENSITY_DOUBLE, 0, STATUS_DATA_CRC},
      {DENSITY_DOUBLE, DELETED_MARK, STATUS_DATA_CRC},
      {DENSITY_DOUBLE, 0, STATUS_ID_CRC},
      {DENSITY_DOUBLE, 0, STATUS_NO_DATA_MARK},
      {DENSITY_SINGLE, DELETED_MARK, STATUS_DATA_CRC},
  };
  for (std::size_t i = 0; i < std::size(special); ++i) {
    const SectorHeader fields = marks.records[i + 1].fields();
    marks.records[i + 1] = makeRecord(fields.c, fields.h, fields.r, fields.n, 0, special[i],
                                      marks.records[i + 1].data);
  }
  cases.push_back(marks);

  for (const Case& c : cases) {
    Cells cells;
    std::string reason;
    ASSERT_TRUE(encodeTrack(c.records, TrackGeometry{}, cells, reason)) << c.name << ": " << reason;
    EXPECT_EQ(cells.size(), 100000u) << c.name;
    expectSameRecords(toRecords(decodeTrack(cells)), d88test::readBack(c.records), c.name);
  }
}

// Where the cells of the n-th MFM ID mark of a track start, or npos.
std::size_t idMarkAt(const Cells& cells, int nth) {
  const std::string text = cellText(cells);
  const std::string mark =
      "010001001000100101000100100010010100010010001001"
      "0101010101010100";
  std::size_t at = 0;
  for (int k = 0; k <= nth; ++k) {
    at = text.find(mark, k == 0 ? 0 : at + 1);
    if (at == std::string::npos) return at;
  }
  return at;
}

TEST(TrackCodec, LaysOutTheIbmTrackWithTheLargestGapThatFits) {
  // 16 x 256: gap 4a 80, 12 + 4 index mark bytes, gap 1 50, then 12 bytes of
  // sync before the first ID; each sector 318 bytes and gap 3 54.
  Cells cells;
  std::string reason;
  ASSERT_TRUE(encodeTrack(standardTrack(0, 16, 1), {}, cells, reason)) << reason;
  EXPECT_EQ(cellText(cells).substr(92 * 16, 48),
            "010100100010010001010010001001000101001000100100");  // C2 C2 C2 at cell 1,472
  EXPECT_EQ(idMarkAt(cells, 0), (146u + 12) * 16);
  EXPECT_EQ(idMarkAt(cells, 1) - idMarkAt(cells, 0), (318u + 54) * 16);
  // 17 of them leave room for gap 3 of 41 bytes: (6250 - 146) / 17 - 318.
  ASSERT_TRUE(encodeTrack(standardTrack(0, 17, 1), {}, cells, reason)) << reason;
  EXPECT_EQ(idMarkAt(cells, 1) - idMarkAt(cells, 0), (318u + 41) * 16);
  // At 2HD's 166,672 cells, 8 x 1024 take gap 3 of 54.
  ASSERT_TRUE(encodeTrack(standardTrack(0, 8, 3), {166672}, cells, reason)) << reason;
  EXPECT_EQ(cells.size(), 166672u);
  EXPECT_EQ(idMarkAt(cells, 1) - idMarkAt(cells, 0), (62u + 1024 + 54) * 16);
}

TEST(TrackCodec, ATrackThatDoesNotFitIsRefusedWithHowMuchIsOver) {
  const struct {
    std::vector<StoredSector> records;
    int over;  // bytes of the track's first density
  } cases[] = {
      // 146 + 26 x (318 + 8) = 8,622 MFM bytes of 6,250.
      {standardTrack(0, 26, 1), 2372},
      // FM: 73 + 16 x (33 + 256 + 8) = 4,825 of 3,125.
      {standardTrack(0, 16, 1, {DENSITY_SINGLE, 0, 0}), 1700},
      // 19 x 256 fit with gap 3 of 8 at most: 146 + 19 x 326 = 6,340.
      {standardTrack(0, 19, 1), 90},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bytesOver(c.records, {}), c.over);
    Cells cells{1, 0, 1};
    std::string reason;
    EXPECT_FALSE(encodeTrack(c.records, {}, cells, reason));
    EXPECT_TRUE(cells.empty());
    EXPECT_NE(reason.find(std::to_string(c.over) + " bytes"), std::string::npos) << reason;
  }
  // 18 fit with gap 3 of 19.
  EXPECT_EQ(bytesOver(standardTrack(0, 18, 1), {}), 0);
}

TEST(TrackCodec, DamagedCellsReadAsTheControllerWouldSayIt) {
  Cells clean;
  std::string reason;
  ASSERT_TRUE(encodeTrack(standardTrack(0, 3, 1), {}, clean, reason)) << reason;
  const std::size_t id1 = idMarkAt(clean, 1);
  const std::size_t data1 = id1 + (4 + 6 + 22 + 12 + 4) * 16;  // the first data byte of R 2
  const struct {
    std::string name;
    std::size_t flip;               // a cell turned over, or 0
    std::size_t cut;                // the cells end here, or 0
    std::vector<int> status;        // of each record found
    std::vector<std::size_t> data;  // and its data bytes
  } cases[] = {
      {"a data cell of R 2", data1 + 101, 0, {0x00, 0xB0, 0x00}, {256, 256, 256}},
      {"a cell of R 2's ID", id1 + 64 + 5, 0, {0x00, 0x00}, {256, 256}},
      {"R 2's data mark",
       id1 + (4 + 6 + 22 + 12 + 3) * 16 + 3,
       0,
       {0x00, 0xF0, 0x00},
       {256, 0, 256}},
      {"the cells end inside R 2's data", 0, data1 + 100 * 16, {0x00, 0xB0}, {256, 100}},
  };
  for (const auto& c : cases) {
    Cells cells = clean;
    if (c.flip != 0) cells[c.flip] ^= 1;
    if (c.cut != 0) cells.resize(c.cut);
    const std::vector<StoredSector> records = toRecords(decodeTrack(cells));
    ASSERT_EQ(records.size(), c.status.size()) << c.name;
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].fields().flags.status, c.status[i]) << c.name << " record " << i;
      EXPECT_EQ(records[i].data.size(), c.data[i]) << c.name << " record " << i;
    }
  }
  // A bad ID CRC is still an ID the scanner saw.
  Cells cells = clean;
  cells[id1 + 64 + 5] ^= 1;
  const std::vector<DecodedSector> sectors = decodeTrack(cells);
  ASSERT_EQ(sectors.size(), 3u);
  EXPECT_FALSE(sectors[1].idCrcGood);
  EXPECT_TRUE(sectors[0].idCrcGood && sectors[0].hasData && sectors[0].dataCrcGood);
}

}  // namespace

namespace {

// MFM data bytes whose cells, one cell late, are an FM ID: the FM cells
// (clock and data of each FM byte) are the MFM data bits, with every MFM
// clock 0, which MFM allows since they hold no two 0 bits in a row.
Bytes fmIdInMfmData() {
  const unsigned char id[] = {0xFE, 7, 0, 9, 0};
  const std::uint16_t crc = crc16(id, sizeof id);
  std::vector<std::uint16_t> words = {CellWriter::fmCells(0xC7, 0xFE)};
  for (int k = 1; k < 5; ++k) words.push_back(CellWriter::fmCells(0xFF, id[k]));
  words.push_back(CellWriter::fmCells(0xFF, static_cast<unsigned char>(crc >> 8)));
  words.push_back(CellWriter::fmCells(0xFF, static_cast<unsigned char>(crc)));
  Bytes data = {0xFF};  // ends in a 1, so the first clock is 0 too
  for (const std::uint16_t word : words) {
    data.push_back(static_cast<unsigned char>(word >> 8));
    data.push_back(static_cast<unsigned char>(word));
  }
  data.resize(256, 0xFF);
  return data;
}

TEST(TrackCodec, MarksInsideDataReadWholeAreData) {
  const struct {
    int status;
    std::size_t records;  // an FM ID turns up only where the data are in doubt
  } cases[] = {{STATUS_NORMAL, 1}, {STATUS_DATA_CRC, 2}};
  for (const auto& c : cases) {
    const std::vector<StoredSector> track = {
        makeRecord(0, 0, 1, 1, 1, {DENSITY_DOUBLE, 0, c.status}, fmIdInMfmData())};
    Cells cells;
    std::string reason;
    ASSERT_TRUE(encodeTrack(track, {}, cells, reason)) << reason;
    const std::vector<StoredSector> records = toRecords(decodeTrack(cells));
    ASSERT_EQ(records.size(), c.records) << c.status;
    EXPECT_EQ(records[0].data, fmIdInMfmData());
    if (c.records == 2) {
      const SectorHeader fm = records[1].fields();
      EXPECT_EQ(fm.flags.density, DENSITY_SINGLE);
      EXPECT_EQ(fm.c * 1000 + fm.r, 7009);
    }
  }
}

}  // namespace
