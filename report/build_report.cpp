/*
 * Fills the report model from an open reader. Each image is selected and identified first, since
 * the later reads of its header, tracks, files and map work on the image the reader has selected.
 * Files are cut only for a recognised disk, and records and map are read only where the scope
 * asks. The first image that cannot be selected ends the report, which keeps the images before it.
 */
#include "report/build_report.h"

#include <algorithm>
#include <map>

#include "extract/file_outcome.h"
#include "report/map_cells.h"

namespace {

void readHeader(const D88Reader& reader, int index, std::uint64_t fileSize, ImageReport& image) {
  image.index = index;
  image.offset = reader.imageOffset(index);
  image.diskSize = reader.diskSize();
  const auto offset = static_cast<std::uint64_t>(image.offset);
  // With 1000 bytes in the file, an offset of 400 and a disk size of 900, 600 are in the file. An
  // offset past the end gives 0 instead of wrapping round.
  image.inFile = std::min<std::uint64_t>(image.diskSize, fileSize > offset ? fileSize - offset : 0);
  image.media = reader.mediaType();
  image.writeProtect = reader.writeProtect();
  image.name = reader.diskName();
  std::copy(reader.headerStart() + DISK_NAME_OFFSET,
            reader.headerStart() + DISK_NAME_OFFSET + image.nameField.size(),
            image.nameField.begin());
}

std::vector<TrackRecords> readRecords(D88Reader& reader, const std::vector<int>& present) {
  std::vector<TrackRecords> tracks;
  std::vector<StoredSector> stored;
  std::map<std::uint32_t, int> firstAt;  // track offset -> the first track there
  for (const int track : present) {
    TrackRecords records{track, {}};
    // emplace leaves a known offset as it is and hands back its entry: if tracks 2 and 5 share
    // one, 5 gets sameAs 2 and no records of its own.
    const auto first = firstAt.emplace(reader.trackOffset(track), track);
    if (!first.second) {
      records.sameAs = first.first->second;
      tracks.push_back(std::move(records));
      continue;
    }
    // One record more than a track holds tells a walk that goes on.
    reader.readTrack(track, stored, MAX_TRACK_RECORDS + 1);
    records.tooMany = stored.size() > static_cast<std::size_t>(MAX_TRACK_RECORDS);
    if (!records.tooMany) {
      records.records.reserve(stored.size());
      for (const StoredSector& record : stored) records.records.push_back(record.fields());
    }
    tracks.push_back(std::move(records));
  }
  return tracks;
}

}  // namespace

bool reportImage(D88Reader& reader, int index, const ReportScope& scope, ImageReport& image) {
  unsigned char idSector[ID_READ_LENGTH];
  const Identification id = identifyImage(reader, index, idSector);
  if (!id.selected) return false;
  image = ImageReport{};
  readHeader(reader, index, reader.fileSize(), image);
  image.id = id;
  for (int track = 0; track < MAX_TRACKS; ++track)
    if (reader.trackPresent(track)) image.tracksPresent.push_back(track);

  if (id.kind != nullptr) image.files = readOutcomes(reader, id.kind->kind);
  if (scope.tracks) image.tracks = readRecords(reader, image.tracksPresent);
  // Comes after the files, which the map cells are made from.
  if (scope.map) image.map = readMapCells(reader, id, image.files);
  return true;
}

FileReport reportFile(D88Reader& reader, const ReportScope& scope) {
  FileReport report;
  std::uint64_t end = 0;
  for (int i = 0; i < reader.imageCount(); ++i) {
    ImageReport image;
    if (!reportImage(reader, i, scope, image)) {
      report.unreadableImage = i;
      return report;
    }
    end = static_cast<std::uint64_t>(image.offset) + image.diskSize;
    report.images.push_back(std::move(image));
  }
  const std::uint64_t size = reader.fileSize();
  // An image that claims more than the file holds puts the end past it: 1000 bytes against an end
  // of 1200 leave 0.
  report.trailingBytes = size > end ? size - end : 0;
  return report;
}

void markVotedRecords(FileReport& report, const std::vector<VotedRecord>& voted) {
  if (report.images.empty()) return;
  for (TrackRecords& track : report.images.front().tracks)
    for (const VotedRecord& record : voted) {
      if (record.track != track.track || record.record < 0 ||
          static_cast<std::size_t>(record.record) >= track.records.size())
        continue;
      // Sized at the track's first vote; a later vote keeps the marks already set.
      track.voted.resize(track.records.size(), false);
      track.voted[static_cast<std::size_t>(record.record)] = true;
    }
}
