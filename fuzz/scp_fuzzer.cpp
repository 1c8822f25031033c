// Feeds arbitrary bytes as an SCP file to the SCP reader, then checks what
// it read: a label, the records a vote made good lying in the disk and good,
// and a disk that becomes a D88 image.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/scp/scp_reader.h"
#include "formats/sector_disk.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SectorDisk disk;
  std::string label;
  std::string reason;
  std::vector<VotedRecord> voted;
  if (!readScp(data, size, disk, label, reason, &voted)) {
    require(!reason.empty());
    return 0;
  }
  require(label.rfind("SCP, ", 0) == 0);
  require(disk.tracks.size() <= static_cast<std::size_t>(MAX_TRACKS));
  for (const VotedRecord& record : voted) {
    require(record.track >= 0 && static_cast<std::size_t>(record.track) < disk.tracks.size());
    const std::vector<StoredSector>& track = disk.tracks[static_cast<std::size_t>(record.track)];
    require(record.record >= 0 && static_cast<std::size_t>(record.record) < track.size());
    require(!track[static_cast<std::size_t>(record.record)].fields().flags.readError());
  }
  std::vector<unsigned char> image;
  require(toD88Image(disk, image, reason));
  return 0;
}
