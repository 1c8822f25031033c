// d88cut on broken images: each row a small fixture with the exact output,
// exit status and files it must give. Nothing may crash, hang or leave a
// wrong file behind.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "d88_writer.h"
#include "expected_texts.h"
#include "tool_runner.h"

using namespace d88test;

namespace {

// Disk C cut down to the tracks it is read from: track 0 (identification)
// and track 4 (MUS300, sectors 1 to 4): 688 + 2 * 16 * 272 bytes.
ImageLayout smallDiskC() {
  // Track 4 keeps its index in the track table, though its records lie directly behind those of
  // track 0.
  const ImageLayout disk = standardDisk('C');
  ImageLayout small;
  small.tracks[0] = disk.tracks.at(0);
  small.tracks[4] = disk.tracks.at(4);
  return small;
}

// Utility Vol.1 with its two runs, tracks 2 and 4.
ImageLayout smallUtility() {
  const ImageLayout disk = standardDisk('U');
  ImageLayout small;
  for (const int track : {0, 2, 4}) small.tracks[track] = disk.tracks.at(track);
  return small;
}

// Sixteen records of a 16-byte header and 256 data bytes make 4352. Behind the 688-byte header and
// track 0, track 4 starts at 5040, and smallDiskC ends at 9392.
constexpr std::size_t TRACK_BYTES = 16 * 272;
constexpr std::size_t TRACK_4_AT = 688 + TRACK_BYTES;  // where smallDiskC stores track 4

// Cuts after the image is built, so the header and track table still describe the whole disk. A
// length above the image's own would pad it with zeros instead.
Bytes truncatedTo(const ImageLayout& image, std::size_t length) {
  Bytes bytes = buildImage(image);
  bytes.resize(length);
  return bytes;
}

// The image is taken by value, so each row alters its own copy, and the change runs before the
// bytes are laid out, so it can set what the writer stores.
template <typename Change>
Bytes changed(ImageLayout image, Change change) {
  change(image);
  return buildImage(image);
}

Bytes repeated(const ImageLayout& image, int times) {
  return buildFile(std::vector<ImageLayout>(static_cast<std::size_t>(times), image));
}

const Bytes MUS300 = runContents(standardDisk('C'), 4, 1, 1024);

// A damaged file is expected at full length, zeros standing for what was not read. With track 4's
// third sector cut after 10 bytes, 2 * 256 + 10 = 522 bytes stay and 502 zeros follow, while the
// warning's range starts at 512, where that sector begins.
Bytes withZeroTail(Bytes bytes, std::size_t length) {
  bytes.resize(length, 0);
  return bytes;
}

// length must not exceed the size of bytes.
Bytes prefix(const Bytes& bytes, std::size_t length) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// files is the complete list of what may be in the output folder, so an empty map means that
// nothing is written.
struct Row {
  const char* what;
  Bytes file;
  std::string out;  // standard output and standard error, merged
  int status;
  std::map<std::string, Bytes> files;
};

// The status follows from the text: 0 when nothing is recognised or every file is cut whole, 1
// once a file is damaged or not cut.
std::vector<Row> rows() {
  const std::string c = recognised("Disk C");
  const std::string cutC = c + cutting("MUS300");
  const std::string notCutC = c + notCutWarning("MUS300");
  const std::map<std::string, Bytes> fileC = {{"MUS300", MUS300}};
  const std::size_t dataOf4 = TRACK_4_AT + 16;  // data of track 4, sector 1

  // One data byte of track 0's last sector is enough to identify the disk: a file ending 8 bytes
  // into that sector's record gives no output, one ending 17 bytes into it names Disk C and warns
  // about MUS300.
  return {
      // Truncated at each structural boundary.
      {"inside the header's name", truncatedTo(smallDiskC(), 10), "", 0, {}},
      {"inside the track table", truncatedTo(smallDiskC(), 400), "", 0, {}},
      {"one byte short of the header", truncatedTo(smallDiskC(), 687), "", 0, {}},
      {"right after the header", truncatedTo(smallDiskC(), 688), "", 0, {}},
      {"inside the identification sector's header",
       truncatedTo(smallDiskC(), 688 + 15 * 272 + 8),
       "",
       0,
       {}},
      {"inside the identification sector's data",
       truncatedTo(smallDiskC(), 688 + 15 * 272 + 16 + 1),
       notCutC,
       1,
       {}},
      {"inside track 4's first sector header",
       truncatedTo(smallDiskC(), TRACK_4_AT + 8),
       notCutC,
       1,
       {}},
      {"inside track 4's first sector data",
       truncatedTo(smallDiskC(), dataOf4 + 100),
       notCutC,
       1,
       {}},
      {"inside track 4's third sector data",
       truncatedTo(smallDiskC(), dataOf4 + 2 * 272 + 10),
       cutC + damagedWarning("MUS300", 512, 1024),
       1,
       {{"MUS300", withZeroTail(prefix(MUS300, 522), 1024)}}},

      // Disk sizes.
      {"disk size 0", changed(smallDiskC(), [](ImageLayout& d) { d.diskSize = 0; }), "", 0, {}},
      {"disk size 1", changed(smallDiskC(), [](ImageLayout& d) { d.diskSize = 1; }), "", 0, {}},
      {"disk size 687", changed(smallDiskC(), [](ImageLayout& d) { d.diskSize = 687; }), "", 0, {}},
      {"disk size 688: only a track at offset 688 is present",
       changed(smallDiskC(), [](ImageLayout& d) { d.diskSize = 688; }),
       notCutC,
       1,
       {}},
      {"disk size just holding track 4's first sector",
       changed(smallDiskC(),
               [](ImageLayout& d) { d.diskSize = static_cast<std::uint32_t>(TRACK_4_AT); }),
       cutC, 0, fileC},
      {"disk size 2^31",
       changed(smallDiskC(), [](ImageLayout& d) { d.diskSize = 0x80000000u; }),
       "",
       0,
       {}},
      {"disk size 2^32 - 1",
       changed(smallDiskC(), [](ImageLayout& d) { d.diskSize = 0xFFFFFFFFu; }),
       "",
       0,
       {}},
      {"disk size 0 before a good image",
       [] {
         // The disk size leads to the next image, so with 0 here the good image behind it must
         // stay unread.
         Bytes b = changed(smallDiskC(), [](ImageLayout& d) { d.diskSize = 0; });
         Bytes g = buildImage(smallDiskC());
         b.insert(b.end(), g.begin(), g.end());
         return b;
       }(),
       "",
       0,
       {}},

      // Track offsets.
      {"track 4 at offset 1",
       changed(smallDiskC(), [](ImageLayout& d) { d.trackOffsets[4] = 1; }),
       notCutC,
       1,
       {}},
      {"track 4 at the disk size",
       changed(smallDiskC(),
               [](ImageLayout& d) {
                 // 688 + 2 * 4352 = 9392 is also the end of the file, so no record is there.
                 // Equality alone does not rule a track out: with disk size 5040, track 4 at 5040
                 // is still cut.
                 d.trackOffsets[4] = static_cast<std::uint32_t>(688 + 2 * TRACK_BYTES);
               }),
       notCutC,
       1,
       {}},
      {"track 4 beyond the disk size",
       changed(smallDiskC(),
               [](ImageLayout& d) {
                 d.trackOffsets[4] = static_cast<std::uint32_t>(688 + 2 * TRACK_BYTES + 1);
               }),
       notCutC,
       1,
       {}},
      {"track 0 at 2^31",
       changed(smallDiskC(), [](ImageLayout& d) { d.trackOffsets[0] = 0x80000000u; }),
       "",
       0,
       {}},
      {"track 4 at 2^32 - 1",
       changed(smallDiskC(), [](ImageLayout& d) { d.trackOffsets[4] = 0xFFFFFFFFu; }),
       notCutC,
       1,
       {}},

      // Sector counts.
      {"count 0 on track 4",
       changed(smallDiskC(), [](ImageLayout& d) { d.tracks[4].sectors[0].count = 0; }),
       notCutC,
       1,
       {}},
      {"count 1 ends track 4 after its first record",
       changed(smallDiskC(),
               [](ImageLayout& d) {
                 // The walk must stop after one record although 16 are stored, so just the first
                 // 256 of 1024 bytes are kept.
                 for (auto& s : d.tracks[4].sectors) s.count = 1;
               }),
       cutC + damagedWarning("MUS300", 256, 1024),
       1,
       {{"MUS300", withZeroTail(prefix(MUS300, 256), 1024)}}},
      {"count 65535 everywhere",
       changed(smallDiskC(),
               [](ImageLayout& d) {
                 // A count far above the 16 stored records must change nothing, neither in finding
                 // the identification sector nor in cutting the last track of the image.
                 for (auto& [i, t] : d.tracks)
                   for (auto& s : t.sectors) s.count = 65535;
               }),
       cutC, 0, fileC},

      // Data sizes.
      {"identification sector with 0 data bytes",
       changed(smallDiskC(), [](ImageLayout& d) { d.tracks[0].sectors[15].data.clear(); }),
       "",
       0,
       {}},
      {"a cut sector with 0 data bytes",
       changed(smallDiskC(), [](ImageLayout& d) { d.tracks[4].sectors[1].data.clear(); }),
       cutC + damagedWarning("MUS300", 256, 1024),
       1,
       {{"MUS300", withZeroTail(prefix(MUS300, 256), 1024)}}},
      {"a cut sector of N 1 stored with 128 bytes",
       changed(smallDiskC(), [](ImageLayout& d) { d.tracks[4].sectors[1].data.resize(128); }),
       cutC + damagedWarning("MUS300", 256, 1024),
       1,
       {{"MUS300", withZeroTail(prefix(MUS300, 384), 1024)}}},
      {"a cut sector stored with 512 bytes",
       changed(smallDiskC(),
               [](ImageLayout& d) { d.tracks[4].sectors[1].data = sectorPattern(4, 2, 'C', 512); }),
       cutC, 0, fileC},
      {"a data size field that runs past the file's end",
       changed(smallDiskC(), [](ImageLayout& d) { d.tracks[4].sectors[0].dataSize = 65535; }),
       cutC + damagedWarning("MUS300", 256, 1024),
       1,
       {{"MUS300", withZeroTail(prefix(MUS300, 256), 1024)}}},

      // Runs whose next track or head is absent.
      {"MUS205's next head absent",
       [] {
         // MUS205 needs three sectors: 15 and 16 of track 52, then one from the absent next track,
         // so it gets 512 of its 768 bytes. MUS201 to MUS204 take 3, 4, 5 and 2 sectors of track
         // 52 and come out whole.
         ImageLayout b = standardDisk('B');
         ImageLayout s;
         for (const int t : {0, 52}) s.tracks[t] = b.tracks.at(t);
         return buildImage(s);
       }(),
       recognised("Disk B") + notCutWarning("MUS200") + cutting("MUS201") + cutting("MUS202") +
           cutting("MUS203") + cutting("MUS204") + cutting("MUS205") +
           damagedWarning("MUS205", 512, 768) + notCutWarning("MUS206") + notCutWarning("MUS207") +
           notCutWarning("MUS208") + notCutWarning("MUS209") + notCutWarning("MUS210") +
           notCutWarning("MUS211"),
       1,
       {{"MUS201", runContents(standardDisk('B'), 52, 1, 768)},
        {"MUS202", runContents(standardDisk('B'), 52, 4, 1024)},
        {"MUS203", runContents(standardDisk('B'), 52, 8, 1280)},
        {"MUS204", runContents(standardDisk('B'), 52, 13, 512)},
        {"MUS205", withZeroTail(runContents(standardDisk('B'), 52, 15, 512), 768)}}},

      // Many images.
      {"64 images",
       repeated(smallUtility(), 64),
       [] {
         // Each image reports its cuts anew, but the names repeat, so two files remain and the
         // status is still 0.
         std::string s;
         for (int i = 0; i < 64; ++i)
           s += recognised("Utility Vol.1") + cutting("MUS400") + cutting("MUS401");
         return s;
       }(),
       0,
       {{"MUS400", runContents(standardDisk('U'), 2, 1, 768)},
        {"MUS401", runContents(standardDisk('U'), 4, 1, 768)}}},
      {"65 images: the 65th is not looked at",
       [] {
         // The 64 empty images print nothing, so reading the 65th would show at once as output and
         // files. With the row above, this pins the limit at 64.
         std::vector<ImageLayout> images(64, ImageLayout{});
         images.push_back(smallUtility());
         return buildFile(images);
       }(),
       "",
       0,
       {}},
  };
}

TEST(Malformed, EveryRowGivesItsOutputStatusAndFiles) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.what);
    // Separate folders keep in.d88 out of the entries compared below, and fresh ones keep rows
    // apart.
    ScratchDir in, out;
    ASSERT_TRUE(writeFile(in.file("in.d88"), row.file));
    // true merges standard error into run.out, which row.out is written for.
    const RunResult run = runD88cut({in.file("in.d88")}, out.path(), RunOptions{true, {}});
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.out, row.out);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : row.files) {
      names.push_back(name);
      EXPECT_EQ(readFileBytes(out.file(name)), bytes) << name;
    }
    // Finds extra files, which the loop above cannot notice. names is sorted, coming from a map,
    // so entries() must give that order too.
    EXPECT_EQ(out.entries(), names);
  }
}

}  // namespace
