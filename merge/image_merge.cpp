#include "merge/image_merge.h"

#include "d88/image_writer.h"

namespace {

// At least this many sectors compared, and fewer than half agreeing, make
// two dumps dumps of different disks.
constexpr int MIN_COMPARED = 16;

void count(ImageMerge& image, int track, const TrackMerge& merged) {
  for (const MergedRecord& record : merged.outcomes) {
    ++image.counts[static_cast<std::size_t>(record.verdict)];
    if (record.verdict != Verdict::Clean) image.notClean.push_back({track, record});
    const CopyState& first = record.copies[0];
    for (std::size_t k = 1; k < record.copies.size(); ++k) {
      const CopyState& other = record.copies[k];
      if (first.kind != CopyState::Good || other.kind != CopyState::Good) continue;
      ++image.agreement[k].compared;
      if (first.group == other.group) ++image.agreement[k].agree;
    }
  }
}

}  // namespace

ImageMerge mergeImage(std::vector<D88Reader>& dumps, int index) {
  ImageMerge image;
  image.agreement.resize(dumps.size());
  // A header that cannot be read again must not become a zeroed one.
  for (std::size_t k = 0; k < dumps.size(); ++k)
    if (!dumps[k].selectImage(index)) {
      image.unreadable = static_cast<int>(k);
      return image;
    }

  ImageWriter writer(dumps[0].headerStart());
  std::vector<std::vector<StoredSector>> tracks(dumps.size());
  for (int t = 0; t < MAX_TRACKS; ++t) {
    for (std::size_t k = 0; k < dumps.size(); ++k) dumps[k].readTrack(t, tracks[k]);
    const TrackMerge merged = mergeTrack(tracks);
    count(image, t, merged);
    writer.addTrack(t, merged.records);
  }
  image.bytes = writer.finish();
  return image;
}

bool otherDisk(const Agreement& agreement) {
  return agreement.compared >= MIN_COMPARED && agreement.agree * 2 < agreement.compared;
}
