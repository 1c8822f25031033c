// Reads the input, repeated to a raw image's size (byte 0 picks the layout),
// as a raw image, which must write back byte for byte; then changes records
// as the input's last bytes say. The raw writer must refuse every disk it
// cannot hold: whatever it writes reads back as the disk it was given.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/raw/raw_reader.h"
#include "formats/raw/raw_writer.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

bool sameRecords(const SectorDisk& a, const SectorDisk& b) {
  if (a.tracks.size() != b.tracks.size()) return false;
  for (std::size_t track = 0; track < a.tracks.size(); ++track) {
    const auto& x = a.tracks[track];
    const auto& y = b.tracks[track];
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
      const SectorHeader p = x[i].fields();
      const SectorHeader q = y[i].fields();
      if (p.c != q.c || p.h != q.h || p.r != q.r || p.n != q.n ||
          p.flags.density != q.flags.density || p.flags.deleted != q.flags.deleted ||
          p.flags.status != q.flags.status || x[i].data != y[i].data)
        return false;
    }
  }
  return true;
}

// One change to a record or a track, from four input bytes.
void change(SectorDisk& disk, const std::uint8_t* edit) {
  const std::size_t track = edit[0] % (disk.tracks.size() + 2);
  if (track >= disk.tracks.size()) {
    disk.tracks.resize(track + 1);
    disk.tracks[track].push_back(disk.tracks[0].front());
    return;
  }
  auto& records = disk.tracks[track];
  if (records.empty()) return;
  const std::size_t at = edit[1] % records.size();
  switch (edit[2] % 6) {
    case 0:
      records.erase(records.begin() + static_cast<long>(at));
      break;
    case 1:
      records.push_back(records[at]);
      break;
    case 2:
      records[at].data.resize(edit[3]);
      break;
    default: {
      static const int fields[] = {
          SECTOR_C_OFFSET,       SECTOR_H_OFFSET,       SECTOR_R_OFFSET,     SECTOR_N_OFFSET,
          SECTOR_DENSITY_OFFSET, SECTOR_DELETED_OFFSET, SECTOR_STATUS_OFFSET};
      records[at].header[fields[edit[3] % 7]] = edit[3];
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const RawLayout& layout = RAW_LAYOUTS[data[0] % 3];
  std::vector<unsigned char> raw(layout.fileSize());
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = data[1 + i % (size - 1)];
  SectorDisk disk;
  std::string label;
  std::string reason;
  require(readRaw(raw.data(), raw.size(), disk, label, reason));
  std::vector<unsigned char> written;
  require(writeRaw(disk, Language::English, written, reason) && written == raw);

  const std::size_t edits = std::min<std::size_t>((size - 1) / 4, 8);
  for (std::size_t k = 0; k < edits; ++k) change(disk, data + size - 4 * (k + 1));
  if (!writeRaw(disk, layout, Language::English, written, reason)) {
    require(!reason.empty());
    return 0;
  }
  SectorDisk back;
  require(readRaw(written.data(), written.size(), back, label, reason));
  disk.tracks.resize(back.tracks.size());  // tracks past the layout hold nothing when written
  require(sameRecords(back, disk));
  return 0;
}
