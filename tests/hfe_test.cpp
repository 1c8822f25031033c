// HFE: the file a Gotek is given, byte for byte where it matters, disks of
// every kind of track written and read back as the records they were, the
// opcodes of version 3, and files that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "catalog/language.h"
#include "d88/d88_reader.h"
#include "d88_writer.h"
#include "formats/codec/cells.h"
#include "formats/codec/track_decoder.h"
#include "formats/codec/track_encoder.h"
#include "formats/hfe/hfe_reader.h"
#include "formats/hfe/hfe_writer.h"
#include "formats/sector_disk.h"
#include "track_records.h"

using namespace d88test;

namespace {

// n is stored as given, not derived from data, so a caller passes both in step: a sector holds 128
// << n bytes, as in n 3 with 1,024 bytes. The fields not set here keep SectorLayout's defaults.
SectorLayout sector(int c, int h, int r, int n, Bytes data) {
  SectorLayout layout;
  layout.c = c;
  layout.h = h;
  layout.r = r;
  layout.n = n;
  layout.data = std::move(data);
  return layout;
}

// Goes through a real D88 image rather than filling a SectorDisk by hand, so the HFE tests start
// from what the D88 reader delivers. The check is an EXPECT because gtest's ASSERT macros need a
// function that returns void.
SectorDisk diskOf(const ImageLayout& layout) {
  const Bytes image = buildImage(layout);
  D88Reader reader;
  reader.openMemory(image.data(), image.size());
  EXPECT_TRUE(reader.selectImage(0));
  SectorDisk disk;
  readSectorDisk(reader, disk);
  return disk;
}

// A failed write is reported with its reason, but the caller still gets whatever hfe holds, so a
// test checks the size before it indexes the bytes.
Bytes hfeOf(const SectorDisk& disk, const HfeOptions& options = {}) {
  Bytes hfe;
  std::string reason;
  EXPECT_TRUE(writeHfe(disk, options, Language::English, hfe, reason)) << reason;
  return hfe;
}

// Low byte first: 0xA8, 0x61 gives 25,000. The caller keeps at + 1 inside the file.
int le16(const Bytes& bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }

// The cells of one side of a cylinder of a version 1 file.
Cells sideCells(const Bytes& hfe, int cylinder, int side) {
  // The track table starts at byte 512 with 4 bytes a cylinder: the number of its first 512-byte
  // block, then its length in bytes.
  const std::size_t entry = 512 + 4 * static_cast<std::size_t>(cylinder);
  const std::size_t start = static_cast<std::size_t>(le16(hfe, entry)) * 512;
  // The length counts both sides together, so 25,000 means 12,500 bytes, or 100,000 cells, for
  // this side.
  const std::size_t length = static_cast<std::size_t>(le16(hfe, entry + 2)) / 2;
  Cells cells;
  for (std::size_t k = 0; k < length; ++k) {
    // Each 512-byte block holds 256 bytes of side 0 and then 256 of side 1. Byte 300 of side 1 is
    // therefore in the second block, at start + 512 + 256 + 44.
    const unsigned char byte =
        hfe[start + (k / 256) * 512 + static_cast<std::size_t>(side) * 256 + k % 256];
    // The lowest bit of a byte is the first cell to pass the head.
    for (int bit = 0; bit < 8; ++bit) cells.push_back(static_cast<std::uint8_t>((byte >> bit) & 1));
  }
  return cells;
}

TEST(Hfe, WritesTheFileAGotekReads) {
  ImageLayout fmDisk = standardDisk('A');
  // One FM track is enough to turn the expected encoding byte from 0x00 to 0x02. Data and n shrink
  // together, since n 0 means 128 bytes.
  for (SectorLayout& sector : fmDisk.tracks[0].sectors) {
    sector.density = DENSITY_SINGLE;
    sector.data.resize(128);
    sector.n = 0;
  }
  ImageLayout highDensity;
  highDensity.mediaType = MEDIA_2HD;
  // Tracks count both heads, so 154 of them are 77 cylinders: track 153 is cylinder 76, head 1.
  for (int track = 0; track < 154; ++track)
    for (int r = 1; r <= 8; ++r)
      highDensity.tracks[track].sectors.push_back(
          sector(track / 2, track % 2, r, 3, sectorPattern(track, r, 2, 1024)));
  // The rate is in thousands of data bits a second, and MFM takes two cells a bit. At 250 and 300
  // rpm a turn is 500,000 / 5 = 100,000 cells; at 300 and 360 rpm it is 600,000 / 6, the same,
  // which is why the drive speed changes the rate byte but not the file size.
  const struct {
    const char* what;
    SectorDisk disk;
    HfeOptions options;
    std::size_t size;
    int cylinders, encoding, rate, step, sideBytes;
  } cases[] = {
      // 512 + 512 + 40 x 49 x 512; 12,500 bytes a side.
      {"2D", diskOf(standardDisk('A')), {}, 1004544, 40, 0x00, 250, 0xFF, 12500},
      {"2D for a 360 rpm drive",
       diskOf(standardDisk('A')),
       {true, false},
       1004544,
       40,
       0x00,
       300,
       0xFF,
       12500},
      {"2D stepped twice",
       diskOf(standardDisk('A')),
       {false, true},
       1004544,
       40,
       0x00,
       250,
       0x00,
       12500},
      {"2D with an FM track 0", diskOf(fmDisk), {}, 1004544, 40, 0x02, 250, 0xFF, 12500},
      // 166,667 cells at 360 rpm: 20,834 bytes, 82 blocks a cylinder.
      {"2HD", diskOf(highDensity), {}, 1024 + 77 * 82 * 512, 77, 0x00, 500, 0xFF, 20834},
  };
  for (const auto& c : cases) {
    const Bytes hfe = hfeOf(c.disk, c.options);
    // Fatal, because the lines below index the header, the track table and its end by fixed
    // offsets.
    ASSERT_EQ(hfe.size(), c.size) << c.what;
    EXPECT_EQ(std::string(hfe.begin(), hfe.begin() + 8), "HXCPICFE") << c.what;
    const Bytes fields(hfe.begin() + 8, hfe.begin() + 26);
    // Bytes 8 to 25 in file order. The rate is stored low byte first, so 500 is 0xF4, 0x01; the
    // pair 1, 0 at bytes 18 and 19 is the block where the track table starts.
    const Bytes expected = {0x00,
                            static_cast<unsigned char>(c.cylinders),
                            2,
                            static_cast<unsigned char>(c.encoding),
                            static_cast<unsigned char>(c.rate),
                            static_cast<unsigned char>(c.rate >> 8),
                            0,
                            0,  // rpm
                            0x07,
                            0xFF,
                            1,
                            0,
                            0xFF,
                            static_cast<unsigned char>(c.step),
                            0xFF,
                            0xFF,
                            0xFF,
                            0xFF};
    EXPECT_EQ(fields, expected) << c.what;
    EXPECT_EQ(Bytes(hfe.begin() + 26, hfe.begin() + 512), Bytes(486, 0xFF)) << c.what;
    // Rounded up, since a block takes 256 bytes of each side: 12,500 gives 49 blocks and 20,834
    // gives 82.
    const int blocks = (c.sideBytes + 255) / 256;
    for (int cylinder = 0; cylinder < c.cylinders; ++cylinder) {
      // Blocks 0 and 1 are the header and the track table, so tracks start at block 2; cylinder 3
      // of a 2D disk starts at 2 + 3 x 49 = 149.
      EXPECT_EQ(le16(hfe, 512 + 4 * cylinder), 2 + cylinder * blocks) << c.what;
      // The length is the exact one, without the padding of the last block.
      EXPECT_EQ(le16(hfe, 514 + 4 * cylinder), 2 * c.sideBytes) << c.what;
    }
    // The table is filled with 0xFF after its last entry, here from byte 672 for 40 cylinders.
    EXPECT_EQ(hfe[512 + 4 * c.cylinders], 0xFF) << c.what;
  }
  // Side 0 of track 0: the index mark at cell 1,472, then the first ID.
  const Cells cells = sideCells(hfeOf(diskOf(standardDisk('A'))), 0, 0);
  ASSERT_EQ(cells.size(), 100000u);
  // An MFM byte is 16 cells, so 48 cells step over the three sync bytes that precede the 0xFC of
  // the index mark.
  EXPECT_EQ(mfmByteAt(cells, 1472 + 48), 0xFC);
  const std::vector<DecodedSector> sectors = decodeTrack(cells);
  ASSERT_EQ(sectors.size(), 16u);
  EXPECT_TRUE(sectors[0].idCrcGood && sectors[0].c == 0 && sectors[0].r == 1 && sectors[0].n == 1);
}

// Takes the disk by value and returns it, so calls can be nested and the argument stays as it was.
// The sector must exist. deleted is written even when left out, which sets it to 0.
ImageLayout withFlags(ImageLayout disk, int track, int r, int status, int deleted = 0) {
  SectorLayout* sector = findSector(disk, track, r);
  sector->status = status;
  sector->deleted = deleted;
  return disk;
}

// Each layout goes from D88 to HFE and back, and every track is compared with its records before
// the trip.
TEST(Hfe, DisksComeBackAsTheirRecords) {
  ImageLayout fm = standardDisk('B');
  // Tracks 0 and 1 make a cylinder with FM on both sides; track 50 is side 0 of cylinder 25, whose
  // other side stays as standardDisk built it.
  for (const int track : {0, 1, 50})
    for (SectorLayout& sector : fm.tracks[track].sectors) {
      sector.density = DENSITY_SINGLE;
      sector.n = 0;
      sector.data.resize(128);
    }
  // Sets the deleted mark once together with a status of 0x10 and once with status 0.
  ImageLayout marks = withFlags(withFlags(standardDisk('C'), 3, 2, 0x10, 0x10), 3, 5, 0x00, 0x10);
  ImageLayout errors =
      withFlags(withFlags(withFlags(standardDisk('U'), 7, 1, 0xB0), 7, 9, 0xF0), 8, 16, 0xA0);
  // This record keeps its ID but has no data bytes, so the trip is also tried with an empty
  // sector.
  findSector(errors, 7, 9)->data.clear();
  ImageLayout sizes = standardDisk('A');
  // Replaces the whole track with four sizes in one turn, and the R numbers jump from 3 to 7.
  sizes.tracks[9].sectors = {sector(4, 1, 1, 0, sectorPattern(9, 1, 3, 128)),
                             sector(4, 1, 2, 2, sectorPattern(9, 2, 3, 512)),
                             sector(4, 1, 3, 3, sectorPattern(9, 3, 3, 1024)),
                             sector(4, 1, 7, 1, sectorPattern(9, 7, 3, 256))};
  ImageLayout long41 = standardDisk('A');
  for (int track = 80; track < 82; ++track)
    for (int r = 1; r <= 16; ++r)
      long41.tracks[track].sectors.push_back(
          sector(40, track % 2, r, 1, sectorPattern(track, r, 9)));
  // Track 13 must still take its place in the vector read back, or the later tracks would be
  // compared one position off.
  long41.tracks.erase(13);  // and a track with no records at all
  const struct {
    const char* what;
    ImageLayout layout;
    int cylinders;
  } cases[] = {
      {"clean", standardDisk('A'), 40}, {"FM tracks", fm, 40},
      {"deleted marks", marks, 40},     {"read errors", errors, 40},
      {"sizes 128 to 1024", sizes, 40}, {"41 cylinders", long41, 41},
  };
  for (const auto& c : cases) {
    const SectorDisk disk = diskOf(c.layout);
    const Bytes hfe = hfeOf(disk);
    EXPECT_EQ(hfe.size(), 1024 + static_cast<std::size_t>(c.cylinders) * 49 * 512) << c.what;
    SectorDisk back;
    std::string label, reason;
    ASSERT_TRUE(readHfe(hfe.data(), hfe.size(), back, label, reason)) << c.what << ": " << reason;
    EXPECT_EQ(label, "HFE v1");
    EXPECT_EQ(back.mediaType(), MEDIA_2D) << c.what;
    // Fatal, because the loop indexes both vectors with the same t.
    ASSERT_EQ(back.tracks.size(), disk.tracks.size()) << c.what;
    for (std::size_t t = 0; t < disk.tracks.size(); ++t)
      expectSameRecords(back.tracks[t], readBack(disk.tracks[t]),
                        std::string(c.what) + ", track " + std::to_string(t));
  }
}

// Mirrors the bits of a byte: 0xF0 becomes 0x0F and 72 (0x48) becomes 0x12. Version 3 opcodes are
// written this way because the file stores each byte lowest bit first.
unsigned char reversed(unsigned char byte) {
  unsigned value = 0;
  for (int bit = 0; bit < 8; ++bit) value = (value << 1) | ((byte >> bit) & 1U);
  return static_cast<unsigned char>(value);
}

TEST(Hfe, ReadsVersion3WithItsOpcodes) {
  // One cylinder, side 0 a track of 16 sectors, side 1 none, stored from a
  // point before the index: the index opcode says where the track starts.
  const SectorDisk disk = diskOf(standardDisk('A'));
  Cells cells;
  std::string reason;
  ASSERT_TRUE(encodeTrack(disk.tracks[0], {}, cells, reason)) << reason;
  Bytes track;
  // The inverse of the unpacking in sideCells: eight cells a byte, the first in the lowest bit.
  for (std::size_t k = 0; k < cells.size() / 8; ++k) {
    unsigned byte = 0;
    for (int bit = 0; bit < 8; ++bit) byte |= static_cast<unsigned>(cells[8 * k + bit]) << bit;
    track.push_back(static_cast<unsigned char>(byte));
  }
  const Bytes tail(track.end() - 100, track.end() - 4);  // the gap before the index
  Bytes side0 = tail;
  // The index opcode comes last, directly before the first byte of the track. These four bytes
  // stand where the last four gap bytes were left out, and 72 is the operand of 0xF2.
  side0.insert(side0.end(), {reversed(0xF0), reversed(0xF2), reversed(72), reversed(0xF1)});
  side0.insert(side0.end(), track.begin(), track.end() - 100);
  // In the gap at the end: weak cells, and a byte of which 3 cells count.
  side0.insert(side0.end(), {reversed(0xF4), reversed(0xF3), reversed(3), 0x55, reversed(0xF0)});
  const std::size_t length = side0.size();
  Bytes hfe(1024, 0xFF);
  std::memcpy(hfe.data(), "HXCHFEV3", 8);
  hfe[8] = 0;
  hfe[9] = 1;
  hfe[10] = 2;
  hfe[12] = 250;
  hfe[13] = 0;
  hfe[18] = 1;
  hfe[19] = 0;
  hfe[512] = 2;
  hfe[513] = 0;
  // The length covers both sides and counts the opcode bytes too: 96 + 4 + 12,400 + 5 = 12,505 a
  // side, so 25,010 is stored.
  hfe[514] = static_cast<unsigned char>(2 * length);
  hfe[515] = static_cast<unsigned char>((2 * length) >> 8);
  // Side 1's half of every block stays zero. The last block takes only the 217 bytes that are left
  // of side 0.
  for (std::size_t k = 0; k < length; k += 256) {
    Bytes block(512, 0x00);
    std::copy(side0.begin() + static_cast<std::ptrdiff_t>(k),
              side0.begin() + static_cast<std::ptrdiff_t>(std::min(length, k + 256)),
              block.begin());
    hfe.insert(hfe.end(), block.begin(), block.end());
  }
  SectorDisk back;
  std::string label;
  ASSERT_TRUE(readHfe(hfe.data(), hfe.size(), back, label, reason)) << reason;
  EXPECT_EQ(label, "HFE v3");
  // The header says 2 sides, but a side without any sectors at the end adds no track.
  ASSERT_EQ(back.tracks.size(), 1u);
  expectSameRecords(back.tracks[0], readBack(disk.tracks[0]), "version 3");
}

TEST(Hfe, RefusesWhatItCannotHold) {
  const Bytes good = hfeOf(diskOf(standardDisk('A')));
  // Copies the good file, cut to size bytes unless size is 0, and sets one byte, which must lie
  // inside the copy. Setting byte 19 to 0x40 moves the table to block 0x4001, byte 8,389,120 of a
  // file of 1,004,544.
  const auto changed = [&](std::size_t at, unsigned char value, std::size_t size = 0) {
    Bytes bytes(good.begin(),
                good.begin() + static_cast<std::ptrdiff_t>(size == 0 ? good.size() : size));
    bytes[at] = value;
    return bytes;
  };
  const struct {
    const char* what;
    Bytes file;
    std::string reason;
  } cases[] = {
      {"a header cut short", changed(0, 'H', 300), "the HFE header is cut short"},
      {"3 sides", changed(10, 3), "the HFE header gives neither 1 nor 2 sides"},
      {"a track table past the end", changed(19, 0x40),
       "the HFE track table lies beyond the end of the file"},
  };
  for (const auto& c : cases) {
    SectorDisk disk;
    std::string label, reason;
    EXPECT_FALSE(readHfe(c.file.data(), c.file.size(), disk, label, reason)) << c.what;
    EXPECT_EQ(reason, c.reason) << c.what;
  }
  // A file cut inside its tracks reads as far as it goes: 3,000 bytes into
  // cylinder 20 are 1,536 of side 0 and 1,464 of side 1, 768 and 732 bytes
  // of MFM, which end inside R 2's data (from byte 578).
  SectorDisk cut;
  std::string label, reason;
  ASSERT_TRUE(readHfe(good.data(), 1024 + 20 * 49 * 512 + 3000, cut, label, reason)) << reason;
  // Twenty whole cylinders give tracks 0 to 39, and the cut one adds tracks 40 and 41.
  ASSERT_EQ(cut.tracks.size(), 42u);
  EXPECT_EQ(cut.tracks[39].size(), 16u);
  // The data bytes left of R 2 are 768 - 578 = 190 on side 0 and 732 - 578 = 154 on side 1. Its
  // CRC is never reached, hence the data CRC status.
  for (const auto& [track, got] : {std::pair{40, 190u}, std::pair{41, 154u}}) {
    ASSERT_EQ(cut.tracks[track].size(), 2u) << track;
    EXPECT_EQ(cut.tracks[track][0].data.size(), 256u) << track;
    EXPECT_EQ(cut.tracks[track][1].fields().flags.status, STATUS_DATA_CRC) << track;
    EXPECT_EQ(cut.tracks[track][1].data.size(), got) << track;
  }

  // A track of 26 sectors of 256 bytes needs 2,372 bytes more than a turn.
  ImageLayout crowded = standardDisk('A');
  // With the 16 sectors already there this makes 26: 146 + 26 x 326 = 8,622 bytes against the
  // 6,250 of a turn, 2,372 too many.
  for (int r = 17; r <= 26; ++r)
    crowded.tracks[5].sectors.push_back(sector(2, 1, r, 1, Bytes(256, 0xE5)));
  Bytes hfe;
  EXPECT_FALSE(writeHfe(diskOf(crowded), {}, Language::English, hfe, reason));
  EXPECT_EQ(reason,
            "track 5 (cylinder 2, head 1) does not fit: 2372 bytes too long for one revolution, "
            "even with the smallest gaps");
  // The same refusal with the same numbers; the language argument changes only the text of the
  // reason.
  EXPECT_FALSE(writeHfe(diskOf(crowded), {}, Language::Japanese, hfe, reason));
  EXPECT_EQ(reason,
            "トラック 5 (シリンダ 2、ヘッド 1) が収まりません: 最小のギャップにしても、1 周より "
            "2372 バイト長くなります");
}

}  // namespace
