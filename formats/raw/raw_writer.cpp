/*
 * Writes a disk as bare sector data, refusing it as soon as something would be lost, because the
 * image can record neither IDs nor flags. The disk is first searched for sectors beyond the
 * layout; then misfit compares each record with what its position demands, and refusal wraps the
 * answer in a message. Bytes collect in a local buffer, so the caller's stays as it was on
 * failure.
 */
#include "formats/raw/raw_writer.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "catalog/catalog.h"
#include "formats/track_name.h"

namespace {

// What keeps record `r` (1 up) of the track from the layout, or an empty
// text when it fits.
std::string misfit(int track, const StoredSector* record, int r, const RawLayout& layout,
                   Language language) {
  // An empty answer means the record fits, so the caller may use the pointer only after getting
  // one. The tests run from the ID to the data to the flags, and the first that fails is the one
  // reported.
  if (record == nullptr) return translate(language, "missing");
  const SectorHeader fields = record->fields();
  // Position stands in for the ID in a raw image, so a track with the right sectors in interleaved
  // order, such as R 1, 9, 2, is refused at its second record.
  if (fields.c != cylinderOf(track) || fields.h != headOf(track) || fields.r != r ||
      fields.n != layout.sizeCode)
    return fillIn(translate(language, "C {0} H {1} R {2} N {3} in its place"),
                  {std::to_string(fields.c), std::to_string(fields.h), std::to_string(fields.r),
                   std::to_string(fields.n)});
  if (record->data.size() != static_cast<std::size_t>(layout.sectorSize()))
    return fillIn(translate(language, "{0} bytes of data"), {std::to_string(record->data.size())});
  if (fields.flags.density == DENSITY_SINGLE) return translate(language, "FM");
  // A raw image keeps no density: any other byte than double's would read back as double.
  if (fields.flags.density != DENSITY_DOUBLE) {
    char density[8];
    std::snprintf(density, sizeof density, "0x%02X", static_cast<unsigned>(fields.flags.density));
    return fillIn(translate(language, "density byte {0}"), {density});
  }
  // Either sign of deletion is enough, and it is tested before the status so that
  // STATUS_DELETED_DATA is not reported as a read error.
  if (fields.flags.deleted != 0 || fields.flags.status == STATUS_DELETED_DATA)
    return translate(language, "a deleted mark");
  if (fields.flags.status != STATUS_NORMAL) {
    char status[8];
    std::snprintf(status, sizeof status, "0x%02X", static_cast<unsigned>(fields.flags.status));
    return fillIn(translate(language, "a read error (status {0})"), {status});
  }
  return {};
}

std::string refusal(int track, int r, const std::string& what, const RawLayout& layout,
                    Language language) {
  return fillIn(translate(language,
                          "{0}, R {1}: {2}, where a raw {3} image holds R 1-{4} of {5} bytes "
                          "read without error; write it as .hfe or .d88 instead"),
                {trackName(track, language), std::to_string(r), what, layout.name,
                 std::to_string(layout.sectors), std::to_string(layout.sectorSize())});
}

}  // namespace

bool writeRaw(const SectorDisk& disk, const RawLayout& layout, Language language,
              std::vector<unsigned char>& out, std::string& reason) {
  const int tracks = trackOf(layout.cylinders, 0);
  // Stands for the tracks a short disk lacks. As a named object it lets `records` below bind to
  // either choice without copying a track.
  static const std::vector<StoredSector> none;
  for (int track = 0; track < static_cast<int>(disk.tracks.size()); ++track) {
    // Empty tracks past the layout do no harm, so a longer track list is accepted; on a 2D image,
    // with its 80 tracks, a sector on track 80 is the first to be refused.
    if (track >= tracks && !disk.tracks[static_cast<std::size_t>(track)].empty()) {
      reason = fillIn(translate(language,
                                "{0}: beyond the {1} cylinders of a raw {2} image; write it "
                                "as .hfe or .d88 instead"),
                      {trackName(track, language), std::to_string(layout.cylinders), layout.name});
      return false;
    }
  }
  std::vector<unsigned char> bytes;
  bytes.reserve(layout.fileSize());
  for (int track = 0; track < tracks; ++track) {
    const std::vector<StoredSector>& records = track < static_cast<int>(disk.tracks.size())
                                                   ? disk.tracks[static_cast<std::size_t>(track)]
                                                   : none;
    // Counting to the larger of the two numbers catches both faults: with 15 records of 16 the
    // last step sees a null record, and with 17 the last step sees one too many.
    const int count = std::max(static_cast<int>(records.size()), layout.sectors);
    for (int i = 0; i < count; ++i) {
      const StoredSector* record =
          i < static_cast<int>(records.size()) ? &records[static_cast<std::size_t>(i)] : nullptr;
      const std::string what =
          i < layout.sectors
              ? misfit(track, record, i + 1, layout, language)
              : std::string(translate(language, "a sector more than the track holds"));
      if (!what.empty()) {
        // The message gives the record's own R where there is one, and the expected R for a
        // missing sector.
        reason =
            refusal(track, record != nullptr ? record->fields().r : i + 1, what, layout, language);
        return false;
      }
      // `record` cannot be null here, as misfit answers a null one with a text. Each record adds
      // exactly one sector size, so the finished buffer has the layout's file size.
      bytes.insert(bytes.end(), record->data.begin(), record->data.end());
    }
  }
  out = std::move(bytes);
  return true;
}

bool writeRaw(const SectorDisk& disk, Language language, std::vector<unsigned char>& out,
              std::string& reason) {
  const RawLayout* layout = rawLayoutOfMedia(disk.mediaType());
  // The media type is shown in hexadecimal, since it matches no layout whose name could be given.
  if (layout == nullptr) {
    char media[8];
    std::snprintf(media, sizeof media, "0x%02X", static_cast<unsigned>(disk.mediaType()));
    reason = fillIn(translate(language, "media type {0}, which no raw image has (2D, 2DD, 2HD)"),
                    {media});
    return false;
  }
  return writeRaw(disk, *layout, language, out, reason);
}
