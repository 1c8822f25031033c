// Feeds arbitrary bytes to the IMD reader. A file it reads must make a D88
// image that reads back as the same records, and must write as IMD again
// (everything an IMD file holds, IMD can hold) and read back from it as the
// same disk.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "d88/d88_reader.h"
#include "formats/imd/imd_reader.h"
#include "formats/imd/imd_writer.h"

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
    for (std::size_t i = 0; i < x.size(); ++i)
      for (int at : {SECTOR_C_OFFSET, SECTOR_H_OFFSET, SECTOR_R_OFFSET, SECTOR_N_OFFSET,
                     SECTOR_DENSITY_OFFSET, SECTOR_DELETED_OFFSET, SECTOR_STATUS_OFFSET})
        if (x[i].header[at] != y[i].header[at] || x[i].data != y[i].data) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SectorDisk disk;
  std::string label;
  std::string reason;
  if (!readImd(data, size, disk, label, reason)) {
    require(!reason.empty());
    return 0;
  }
  require(label.compare(0, 4, "IMD ") == 0 && looksLikeImd(data, size));

  std::vector<unsigned char> image;
  require(toD88Image(disk, image, reason));
  D88Reader reader;
  reader.openMemory(image.data(), image.size());
  SectorDisk fromD88;
  if (reader.selectImage(0)) readSectorDisk(reader, fromD88);
  require(sameRecords(fromD88, disk));

  std::vector<unsigned char> written;
  require(writeImd(disk, "fuzz", std::tm{}, Language::English, written, reason));
  SectorDisk back;
  require(readImd(written.data(), written.size(), back, label, reason));
  require(label == "IMD 1.17" && back.mediaType() == disk.mediaType() && sameRecords(back, disk));
  return 0;
}
