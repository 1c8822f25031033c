// Feeds arbitrary bytes to the HFE reader and, through the codec, checks
// what it reads: the D88 image made of it reads back as the same records,
// the mark scanner takes the bytes as cells too, and a disk written as HFE
// again reads back as its records wherever each is one a track can hold.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalog/language.h"
#include "d88/d88_reader.h"
#include "formats/codec/track_decoder.h"
#include "formats/hfe/hfe_reader.h"
#include "formats/hfe/hfe_writer.h"
#include "formats/sector_disk.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

bool sameRecords(const std::vector<StoredSector>& a, const std::vector<StoredSector>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!std::equal(a[i].header, a[i].header + SECTOR_HEADER_SIZE, b[i].header) ||
        a[i].data != b[i].data)
      return false;
  return true;
}

// A record a track holds as it is: its data as long as a read of its ID
// takes, or none with status 0xF0.
bool holdsAsItIs(const StoredSector& record) {
  const SectorHeader fields = record.fields();
  if (fields.flags.status == STATUS_NO_DATA_MARK) return record.data.empty();
  const int n = fields.n < 8 ? fields.n : 8;
  return record.data.size() == static_cast<std::size_t>(128) << n;
}

void checkImage(const SectorDisk& disk) {
  std::vector<unsigned char> image;
  std::string reason;
  require(toD88Image(disk, image, reason));
  D88Reader reader;
  reader.openMemory(image.data(), image.size());
  require(reader.imageCount() == 1 && reader.selectImage(0));
  SectorDisk back;
  readSectorDisk(reader, back);
  require(back.tracks.size() == disk.tracks.size());
  for (std::size_t t = 0; t < disk.tracks.size(); ++t)
    if (disk.tracks[t].size() <= static_cast<std::size_t>(MAX_TRACK_RECORDS))
      require(sameRecords(back.tracks[t], disk.tracks[t]));
}

void checkWrittenAgain(const SectorDisk& disk) {
  std::vector<unsigned char> hfe;
  std::string reason;
  if (!writeHfe(disk, {}, Language::English, hfe, reason)) {
    require(!reason.empty());
    return;
  }
  SectorDisk back;
  std::string label;
  require(readHfe(hfe.data(), hfe.size(), back, label, reason) && label == "HFE v1");
  for (std::size_t t = 0; t < disk.tracks.size(); ++t) {
    const std::vector<StoredSector>& records = disk.tracks[t];
    if (!std::all_of(records.begin(), records.end(), holdsAsItIs)) continue;
    require(t < back.tracks.size() ? sameRecords(back.tracks[t], records) : records.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The bytes as cells, a bit each, first bit lowest.
  Cells cells;
  for (std::size_t i = 0; i < size && i < 8192; ++i)
    for (int bit = 0; bit < 8; ++bit)
      cells.push_back(static_cast<std::uint8_t>((data[i] >> bit) & 1));
  for (const StoredSector& record : toRecords(decodeTrack(cells)))
    require(record.data.size() <= static_cast<std::size_t>(128) << 8);

  SectorDisk disk;
  std::string label, reason;
  if (!readHfe(data, size, disk, label, reason)) {
    require(!reason.empty());
    return 0;
  }
  require(label == "HFE v1" || label == "HFE v3");
  require(disk.tracks.size() <= static_cast<std::size_t>(MAX_TRACKS));
  require(disk.tracks.empty() || !disk.tracks.back().empty());
  checkImage(disk);
  checkWrittenAgain(disk);
  return 0;
}
