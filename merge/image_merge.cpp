#include "merge/image_merge.h"

#include "d88/image_writer.h"

namespace {

void countSettlements(ImageMerge& image, const TrackMerge& merged) {
  for (const MergedRecord& record : merged.outcomes)
    ++image.counts[static_cast<std::size_t>(record.settlement)];
}

void keepNotClean(ImageMerge& image, int track, const TrackMerge& merged) {
  for (const MergedRecord& record : merged.outcomes)
    if (record.settlement != Settlement::Clean) image.notClean.push_back({track, record});
}

// For each later dump, the records that it and the first dump both hold a
// good copy of, and how many of those have the same data.
void tallyAgreement(ImageMerge& image, const TrackMerge& merged) {
  for (const MergedRecord& record : merged.outcomes) {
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
    countSettlements(image, merged);
    keepNotClean(image, t, merged);
    tallyAgreement(image, merged);
    // A track that does not fit fails finish() as well, which tells it for
    // the whole image; the records are still counted for the report.
    static_cast<void>(writer.addTrack(t, merged.records));
  }
  image.tooLarge = !writer.finish(image.bytes);
  return image;
}
