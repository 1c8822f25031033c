// Splits arbitrary bytes into two or three dumps and merges them as d88merge
// does, image by image, then checks that the merged file reads back as the
// images that were merged, that every record in it is a copy that some dump
// held, that a record is good wherever some dump held a good copy of it, and
// that merging the merged file again changes nothing.
//
// Input: byte 0 picks two or three dumps, bytes 1 to 8 two little-endian
// lengths, and the rest is cut into the dumps at those lengths.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "d88/d88_reader.h"
#include "merge/image_merge.h"

namespace {

using Bytes = std::vector<unsigned char>;

void require(bool condition) {
  if (!condition) std::abort();
}

std::vector<Bytes> splitInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t PREFIX = 9;
  if (size < PREFIX) return {};
  const std::size_t count = 2 + data[0] % 2;
  const std::uint8_t* rest = data + PREFIX;
  std::size_t left = size - PREFIX;
  std::vector<Bytes> dumps;
  for (std::size_t k = 0; k < count; ++k) {
    std::size_t length = left;
    if (k + 1 < count) length = readLe32(data + 1 + 4 * k) % (left + 1);
    dumps.emplace_back(rest, rest + length);
    rest += length;
    left -= length;
  }
  return dumps;
}

bool goodCopy(const StoredSector& record) {
  const SectorHeader fields = record.fields();
  return !fields.flags.readError() && nominalLength(fields.n) != 0 &&
         fields.dataSize == nominalLength(fields.n) &&
         record.data.size() == static_cast<std::size_t>(fields.dataSize);
}

// Equal but for the sector count and data size, which the merge sets.
bool sameCopy(const StoredSector& a, const StoredSector& b) {
  unsigned char left[SECTOR_HEADER_SIZE];
  unsigned char right[SECTOR_HEADER_SIZE];
  std::memcpy(left, a.header, sizeof left);
  std::memcpy(right, b.header, sizeof right);
  for (unsigned char* header : {left, right}) {
    writeLe16(header + SECTOR_COUNT_OFFSET, 0);
    writeLe16(header + SECTOR_DATA_SIZE_OFFSET, 0);
  }
  return std::memcmp(left, right, sizeof left) == 0 && a.data == b.data;
}

std::vector<StoredSector> recordsOf(D88Reader& reader, int track) {
  std::vector<StoredSector> records;
  reader.readTrack(track, records);
  return records;
}

void checkTrack(D88Reader& merged, std::vector<D88Reader>& dumps, int track,
                const std::vector<MergedRecord>& outcomes) {
  const std::vector<StoredSector> records = recordsOf(merged, track);
  require(records.size() == outcomes.size());
  std::vector<std::vector<StoredSector>> held;
  for (D88Reader& dump : dumps) held.push_back(recordsOf(dump, track));
  for (std::size_t i = 0; i < records.size(); ++i) {
    const SectorHeader fields = records[i].fields();
    require(fields.count == static_cast<int>(records.size()));
    require(fields.dataSize == static_cast<int>(records[i].data.size()));
    bool copied = false;
    for (const std::vector<StoredSector>& dump : held)
      for (const StoredSector& record : dump) copied = copied || sameCopy(records[i], record);
    require(copied);
    bool anyGood = false;
    for (const CopyState& copy : outcomes[i].copies)
      anyGood = anyGood || copy.kind == CopyState::Good;
    // A copy cut short by the end of its file is no good copy, yet once
    // written whole it may read as one; the other way round never.
    require(!anyGood || goodCopy(records[i]));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<Bytes> inputs = splitInput(data, size);
  if (inputs.empty()) return 0;
  std::vector<D88Reader> dumps(inputs.size());
  for (std::size_t k = 0; k < inputs.size(); ++k)
    dumps[k].openMemory(inputs[k].data(), inputs[k].size());
  const int images = dumps[0].imageCount();
  for (const D88Reader& dump : dumps)
    if (dump.imageCount() != images) return 0;

  Bytes file;
  std::vector<ImageMerge> merges;
  for (int i = 0; i < images; ++i) {
    merges.push_back(mergeImage(dumps, i));
    require(!merges.back().bytes.empty());
    file.insert(file.end(), merges.back().bytes.begin(), merges.back().bytes.end());
  }

  std::vector<D88Reader> merged(1);
  merged[0].openMemory(file.data(), file.size());
  require(merged[0].imageCount() == images);
  for (int i = 0; i < images; ++i) {
    const ImageMerge& image = merges[static_cast<std::size_t>(i)];
    require(merged[0].selectImage(i));
    for (D88Reader& dump : dumps) dump.selectImage(i);
    // The records of each track, in the merge's own account, come from
    // merging that track again here.
    for (int t = 0; t < MAX_TRACKS; ++t) {
      std::vector<std::vector<StoredSector>> tracks;
      for (D88Reader& dump : dumps) tracks.push_back(recordsOf(dump, t));
      checkTrack(merged[0], dumps, t, mergeTrack(tracks).outcomes);
    }
    const ImageMerge again = mergeImage(merged, i);
    require(again.bytes == image.bytes);
    require(again.sectors() == image.sectors());
  }
  return 0;
}
