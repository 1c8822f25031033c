#include "merge/image_merge.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "d88/image_writer.h"

namespace {

void countSettlements(ImageMerge& image, const TrackMerge& merged) {
  for (const MergedRecord& record : merged.outcomes)
    ++image.counts[static_cast<std::size_t>(record.settlement)];
}

void keepNotClean(ImageMerge& image, int track, const TrackMerge& merged) {
  for (const MergedRecord& record : merged.outcomes) {
    if (record.settlement == Settlement::Clean) continue;
    ReportedRecord* last = image.notClean.empty() ? nullptr : &image.notClean.back();
    if (last != nullptr && last->sameAs < 0 && last->track == track && continuesRun(*last, record))
      ++last->ranks;
    else
      image.notClean.push_back({track, record});
  }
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

// Track `t` starts where track `earlier` does in every dump: its records
// are the ones merged there, counted again and stored once.
void repeatTrack(ImageMerge& image, ImageWriter& writer, int t, int earlier,
                 const TrackMerge& merged) {
  countSettlements(image, merged);
  const bool clean = std::all_of(
      merged.outcomes.begin(), merged.outcomes.end(),
      [](const MergedRecord& record) { return record.settlement == Settlement::Clean; });
  if (!clean) image.notClean.push_back({t, {}, earlier});
  tallyAgreement(image, merged);
  // As with addTrack, a failure fails finish() too, which tells it.
  static_cast<void>(writer.repeatTrack(t, earlier));
}

// Where track `t` starts in each dump; -1 where it is absent.
std::vector<std::int64_t> trackStarts(const std::vector<D88Reader>& dumps, int t) {
  std::vector<std::int64_t> starts;
  starts.reserve(dumps.size());
  for (const D88Reader& dump : dumps)
    starts.push_back(dump.trackPresent(t) ? std::int64_t{dump.trackOffset(t)} : -1);
  return starts;
}

}  // namespace

bool continuesRun(const ReportedRecord& run, const MergedRecord& next) {
  const RecordId& a = run.record.id;
  const RecordId& b = next.id;
  const auto sameCopy = [](const CopyState& x, const CopyState& y) {
    return x.kind == y.kind && x.status == y.status && x.got == y.got && x.group == y.group;
  };
  return a.c == b.c && a.h == b.h && a.r == b.r && a.n == b.n && b.rank == run.lastRank() + 1 &&
         run.record.settlement == next.settlement && run.record.kept == next.kept &&
         std::equal(run.record.copies.begin(), run.record.copies.end(), next.copies.begin(),
                    next.copies.end(), sameCopy);
}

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
  // A track that starts where an earlier one does in every dump holds the
  // same records: it is merged once, stored once and counted for each.
  std::map<std::vector<std::int64_t>, int> firstAt;
  std::map<int, TrackMerge> outcomesOf;  // of each such earlier track, without its records
  for (int t = 0; t < MAX_TRACKS; ++t) {
    const auto first = firstAt.emplace(trackStarts(dumps, t), t);
    if (!first.second) {
      const int earlier = first.first->second;
      repeatTrack(image, writer, t, earlier, outcomesOf[earlier]);
      continue;
    }
    std::uint64_t most = 0;
    for (std::size_t k = 0; k < dumps.size(); ++k) {
      dumps[k].readTrack(t, tracks[k]);
      // The records a track cannot hold are not merged: they are counted,
      // and said, and never silently lost.
      if (tracks[k].size() == static_cast<std::size_t>(MAX_TRACK_RECORDS))
        most = std::max(most, dumps[k].trackRecords(t));
    }
    if (most > static_cast<std::uint64_t>(MAX_TRACK_RECORDS))
      image.notKept.push_back({t, most - MAX_TRACK_RECORDS});
    const TrackMerge merged = mergeTrack(tracks);
    countSettlements(image, merged);
    keepNotClean(image, t, merged);
    tallyAgreement(image, merged);
    // A track that does not fit fails finish() as well, which tells it for
    // the whole image; the records are still counted for the report.
    static_cast<void>(writer.addTrack(t, merged.records));
    outcomesOf[t] = TrackMerge{{}, merged.outcomes};
  }
  image.tooLarge = !writer.finish(image.bytes);
  return image;
}
