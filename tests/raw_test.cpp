// Raw sector images: each layout written and read back, its sectors in
// order in the file, and every disk that a raw image cannot hold refused
// with its first misfit named and nothing written.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "d88_writer.h"
#include "formats/raw/raw_reader.h"
#include "formats/raw/raw_writer.h"
#include "sector_disk_fixtures.h"

namespace {

using d88test::Bytes;
using d88test::diskOf;
using d88test::ImageLayout;
using d88test::recordsText;
using d88test::sectorPattern;

// Builds the disk that fits the layout exactly: both heads of each cylinder, R 1 up to the
// layout's sector count. The round trip compares against it, and the refusal cases each spoil one
// copy of it.
ImageLayout diskIn(const RawLayout& layout) {
  ImageLayout image;
  image.mediaType = layout.mediaType;
  // Tracks alternate heads, so track 5 is C 2 H 1. Each sector's bytes come from its track and R,
  // so that a sector written to another's place shows up. The 9 has to match the one in the
  // expected pattern of the round trip below.
  for (int track = 0; track < layout.cylinders * 2; ++track)
    for (int r = 1; r <= layout.sectors; ++r)
      image.tracks[track].sectors.push_back({track / 2,
                                             track % 2,
                                             r,
                                             layout.sizeCode,
                                             sectorPattern(track, r, 9, layout.sectorSize()),
                                             {},
                                             {}});
  return image;
}

TEST(Raw, EachLayoutReadsBackAsItsSectors) {
  // The sizes count every sector with no header around them: 40 cylinders * 2 heads * 16 sectors *
  // 256 bytes = 327680 for 2D. The paths mix upper and lower case, and one has a dot in a
  // directory name, which must not be taken for the extension.
  const struct {
    const char* path;
    std::size_t size;
    const char* label;
  } cases[] = {
      {"disk.2d", 327680, "raw 2D"},
      {"DISK.2DD", 655360, "raw 2DD"},
      {"a/b.c/disk.2Hd", 1261568, "raw 2HD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const RawLayout* layout = rawLayoutNamed(c.path);
    ASSERT_NE(layout, nullptr);
    // Compared as pointers: name, size and media type must all lead to the same layout entry, not
    // merely to an equal one.
    EXPECT_EQ(rawLayoutOfSize(c.size), layout);
    EXPECT_EQ(rawLayoutOfMedia(layout->mediaType), layout);
    const SectorDisk disk = diskOf(diskIn(*layout));
    Bytes raw;
    std::string reason;
    ASSERT_TRUE(writeRaw(disk, Language::English, raw, reason)) << reason;
    ASSERT_EQ(raw.size(), c.size);
    // Head 0 then head 1 of a cylinder, each R 1 up.
    const auto sector = static_cast<std::size_t>(layout->sectorSize());
    // For 2D, track 3 starts at 3 * 16 * 256 = 12288, so its R 2 takes bytes 12544 to 12799. An
    // image that stored all of head 0 before head 1 would hold another track there.
    const std::size_t track3 = 3 * static_cast<std::size_t>(layout->sectors) * sector;
    EXPECT_EQ(Bytes(raw.begin() + static_cast<long>(track3 + sector),
                    raw.begin() + static_cast<long>(track3 + 2 * sector)),
              sectorPattern(3, 2, 9, layout->sectorSize()));

    SectorDisk back;
    std::string label;
    ASSERT_TRUE(readRaw(raw.data(), raw.size(), back, label, reason)) << reason;
    EXPECT_EQ(label, c.label);
    // Raw bytes carry no media type, so the reader has to derive it from the layout.
    EXPECT_EQ(back.mediaType(), layout->mediaType);
    EXPECT_EQ(recordsText(back), recordsText(disk));
  }
  EXPECT_EQ(rawLayoutNamed("disk.d88"), nullptr);
  // A bare "2d" has no dot, so it names no layout.
  EXPECT_EQ(rawLayoutNamed("2d"), nullptr);
  SectorDisk disk;
  std::string label;
  std::string reason;
  // One byte more than a 2D image, so no layout has this size.
  const Bytes odd(327681);
  EXPECT_FALSE(readRaw(odd.data(), odd.size(), disk, label, reason));
  EXPECT_NE(reason.find("327681 bytes"), std::string::npos) << reason;
  // These 327680 bytes would pass as 2D, but a layout given by the caller is held to its own size.
  EXPECT_FALSE(readRaw(odd.data(), 327680, RAW_LAYOUTS[1], disk, label, reason));
  EXPECT_NE(reason.find("where a raw 2DD image has 655360"), std::string::npos) << reason;
}

TEST(Raw, ADiskThatDoesNotFitIsRefusedAtItsFirstMisfit) {
  // Each case starts from a fresh 2D disk, so no change carries over into the next. The parameter
  // is a plain function pointer, so the lambdas passed in cannot capture anything.
  const auto changed = [](void (*change)(ImageLayout&)) {
    ImageLayout image = diskIn(RAW_LAYOUTS[0]);
    change(image);
    return image;
  };
  const struct {
    ImageLayout image;
    const char* reason;
  } cases[] = {
      {changed([](ImageLayout& image) {
         // Two misfits, of which only the one on the earlier track may be reported; the next case
         // shows that the later one is refused by itself.
         image.tracks[5].sectors[2].deleted = 0x10;
         image.tracks[9].sectors[2].status = 0xB0;
       }),
       "track 5 (C 2 H 1), R 3: a deleted mark, where a raw 2D image holds R 1-16 of 256 bytes "
       "read without error; write it as .hfe or .d88 instead"},
      {changed([](ImageLayout& image) { image.tracks[9].sectors[2].status = 0xB0; }),
       "track 9 (C 4 H 1), R 3: a read error (status 0xB0)"},
      {changed([](ImageLayout& image) { image.tracks[0].sectors[0].density = 0x40; }),
       "track 0 (C 0 H 0), R 1: FM"},
      {changed([](ImageLayout& image) { image.tracks[16].sectors[4].density = 0xAC; }),
       "track 16 (C 8 H 0), R 5: density byte 0xAC"},
      {changed([](ImageLayout& image) { d88test::removeSector(image, 6, 16); }),
       "track 6 (C 3 H 0), R 16: missing"},
      {changed([](ImageLayout& image) { image.tracks.erase(7); }),
       "track 7 (C 3 H 1), R 1: missing"},
      {changed([](ImageLayout& image) {
         // All 16 sectors are still present; their order alone is enough for a refusal.
         std::swap(image.tracks[8].sectors[1], image.tracks[8].sectors[2]);
       }),
       "track 8 (C 4 H 0), R 3: C 4 H 0 R 3 N 1 in its place"},
      {changed([](ImageLayout& image) { image.tracks[8].sectors[4].c = 9; }),
       "track 8 (C 4 H 0), R 5: C 9 H 0 R 5 N 1 in its place"},
      {changed([](ImageLayout& image) { image.tracks[10].sectors[15].data.resize(128); }),
       "track 10 (C 5 H 0), R 16: 128 bytes of data"},
      {changed([](ImageLayout& image) {
         image.tracks[11].sectors.push_back({5, 1, 17, 1, Bytes(256), {}, {}});
       }),
       "track 11 (C 5 H 1), R 17: a sector more than the track holds"},
      {changed([](ImageLayout& image) {
         // A 2D image ends at track 79. The ID is right for track 81, which leaves the cylinder as
         // the only misfit.
         image.tracks[81].sectors.push_back({40, 1, 1, 1, Bytes(256), {}, {}});
       }),
       "track 81 (C 40 H 1): beyond the 40 cylinders of a raw 2D image; write it as .hfe or .d88 "
       "instead"},
      {changed([](ImageLayout& image) { image.mediaType = 0x30; }), "media type 0x30"},
  };
  for (const auto& c : cases) {
    // Filled beforehand, so that a refusal that clears or partly writes the output is caught.
    Bytes out = {1, 2, 3};
    std::string reason;
    EXPECT_FALSE(writeRaw(diskOf(c.image), Language::English, out, reason)) << c.reason;
    // Searched for as a part, since most cases leave out the advice that ends the message.
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_EQ(out, (Bytes{1, 2, 3}));
  }
  // In the reader's language.
  {
    Bytes out;
    std::string reason;
    EXPECT_FALSE(writeRaw(diskOf(cases[0].image), Language::Japanese, out, reason));
    EXPECT_EQ(
        reason,
        "トラック 5 (C 2 H 1)、R 3: 削除マークがあります。2D のベタイメージに入るのは読み取りエラー"
        "のない 256 バイトの R 1-16 だけです。.hfe か .d88 で書き出してください");
  }
  // A 2D disk named .2hd is refused by the 2HD layout.
  Bytes out;
  std::string reason;
  // The layout passed in decides, not the disk's media type: the first sector has the right C, H
  // and R, but its N of 1 is not the 2HD size code.
  EXPECT_FALSE(
      writeRaw(diskOf(diskIn(RAW_LAYOUTS[0])), RAW_LAYOUTS[2], Language::English, out, reason));
  EXPECT_NE(reason.find("track 0 (C 0 H 0), R 1: C 0 H 0 R 1 N 1 in its place"), std::string::npos)
      << reason;
}

}  // namespace
