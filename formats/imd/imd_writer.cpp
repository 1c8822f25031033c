/*
 * Turns a disk of sector records into the bytes of an IMD file. Each track goes first through
 * fitsImd, which refuses what the format cannot hold, and then to appendTrack, which writes it
 * without further checks and so relies on that order. Tracks without records are skipped, since
 * both functions take a track's first record as the pattern for the rest. The bytes gather in a
 * local buffer that replaces the caller's only once the last track has passed.
 */
#include "formats/imd/imd_writer.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "catalog/catalog.h"
#include "formats/imd/imd_format.h"
#include "formats/track_name.h"

namespace {

std::string headerLine(const std::tm& time) {
  char line[64];
  // A std::tm counts months from 0 and years from 1900, so tm_mon 2 and tm_year 124 print as
  // 03/2024.
  std::snprintf(line, sizeof line, "IMD %s: %02d/%02d/%04d %02d:%02d:%02d\r\n", IMD_VERSION,
                time.tm_mday, time.tm_mon + 1, time.tm_year + 1900, time.tm_hour, time.tm_min,
                time.tm_sec);
  return line;
}

// Whether IMD can hold the track's records, one size and one encoding.
bool fitsImd(int track, const std::vector<StoredSector>& records, Language language,
             std::string& reason) {
  const SectorHeader first = records.front().fields();
  if (records.size() > static_cast<std::size_t>(IMD_MAX_SECTORS)) {
    reason = fillIn(translate(language, "{0}: {1} sectors, more than the 255 of an IMD track"),
                    {trackName(track, language), std::to_string(records.size())});
    return false;
  }
  // Tested before the loop, which shifts 128 by this N: with N at most 6 the length stays within
  // 8,192 bytes.
  if (first.n > IMD_LARGEST_SIZE_CODE) {
    reason = fillIn(translate(language, "{0}: sectors of N {1}, larger than IMD's largest (N 6)"),
                    {trackName(track, language), std::to_string(first.n)});
    return false;
  }
  for (const StoredSector& record : records) {
    const SectorHeader fields = record.fields();
    if (fields.n != first.n) {
      reason = fillIn(translate(language,
                                "{0}: sectors of more than one size, which an IMD track "
                                "cannot hold"),
                      {trackName(track, language)});
      return false;
    }
    // Only FM against everything else matters here, since the track's one mode byte tells no more
    // than that and the rate.
    if ((fields.flags.density == DENSITY_SINGLE) != (first.flags.density == DENSITY_SINGLE)) {
      reason = fillIn(translate(language,
                                "{0}: FM and MFM sectors together, which an IMD track cannot "
                                "hold"),
                      {trackName(track, language)});
      return false;
    }
    // A record without data passes whatever its N, because it is written as unavailable and takes
    // no data bytes. The first record is in this loop too, so its own length is checked as well.
    if (!record.data.empty() &&
        record.data.size() != static_cast<std::size_t>(nominalLength(first.n))) {
      reason = fillIn(
          translate(language,
                    "{0}, R {1}: {2} bytes of data where N {3} has {4}, which IMD "
                    "cannot hold"),
          {trackName(track, language), std::to_string(fields.r), std::to_string(record.data.size()),
           std::to_string(fields.n), std::to_string(128 << first.n)});
      return false;
    }
  }
  return true;
}

void appendTrack(int track, const std::vector<StoredSector>& records, bool rate500,
                 std::vector<unsigned char>& out) {
  const int cylinder = cylinderOf(track);
  const int head = headOf(track);
  const SectorHeader first = records.front().fields();
  const bool fm = first.flags.density == DENSITY_SINGLE;
  // One record whose C differs is enough to write a map for the whole track: on cylinder 20, a
  // single C 10 among 16 records adds 16 map bytes. The head map works the same way.
  const bool cylinderMap = std::any_of(records.begin(), records.end(), [&](const StoredSector& s) {
    return s.fields().c != cylinder;
  });
  const bool headMap = std::any_of(records.begin(), records.end(),
                                   [&](const StoredSector& s) { return s.fields().h != head; });
  const int mode = fm ? (rate500 ? IMD_MODE_500_FM : IMD_MODE_250_FM)
                      : (rate500 ? IMD_MODE_500_MFM : IMD_MODE_250_MFM);
  out.push_back(static_cast<unsigned char>(mode));
  out.push_back(static_cast<unsigned char>(cylinder));
  // The two map flags share a byte with the head and tell a reader which maps follow, so they must
  // agree with the conditions that write the maps below.
  out.push_back(static_cast<unsigned char>(head | (cylinderMap ? IMD_CYLINDER_MAP : 0) |
                                           (headMap ? IMD_HEAD_MAP : 0)));
  out.push_back(static_cast<unsigned char>(records.size()));
  out.push_back(static_cast<unsigned char>(first.n));
  // The R numbers, the optional maps and the data all follow the order of `records`; a reader
  // matches them by position alone.
  for (const StoredSector& record : records) out.push_back(record.header[SECTOR_R_OFFSET]);
  if (cylinderMap)
    for (const StoredSector& record : records) out.push_back(record.header[SECTOR_C_OFFSET]);
  if (headMap)
    for (const StoredSector& record : records) out.push_back(record.header[SECTOR_H_OFFSET]);
  for (const StoredSector& record : records) {
    if (record.data.empty()) {
      out.push_back(IMD_UNAVAILABLE);
      continue;
    }
    const SectorFlags flags = record.fields().flags;
    // Reading data[0] is valid because empty records have already been dealt with. A sector of 256
    // equal bytes then takes two bytes, its type and the value, instead of 257.
    const bool compressed = std::all_of(record.data.begin(), record.data.end(),
                                        [&](unsigned char byte) { return byte == record.data[0]; });
    int bits = compressed ? IMD_COMPRESSED_BIT : 0;
    if (flags.deleted != 0 || flags.status == STATUS_DELETED_DATA) bits |= IMD_DELETED_BIT;
    if (flags.readError()) bits |= IMD_ERROR_BIT;
    // The bits are independent, so a deleted sector with a read error carries both. Adding 1 gives
    // a plain sector type 1.
    out.push_back(static_cast<unsigned char>(bits + 1));
    if (compressed)
      out.push_back(record.data[0]);
    else
      out.insert(out.end(), record.data.begin(), record.data.end());
  }
}

}  // namespace

bool writeImd(const SectorDisk& disk, const std::string& comment, const std::tm& time,
              Language language, std::vector<unsigned char>& out, std::string& reason) {
  const std::string header = headerLine(time) + comment;
  std::vector<unsigned char> bytes(header.begin(), header.end());
  bytes.push_back(IMD_COMMENT_END);
  // The rate comes from the disk's media type and holds for the whole file, not track by track.
  const bool rate500 = disk.mediaType() == MEDIA_2HD;
  for (std::size_t track = 0; track < disk.tracks.size(); ++track) {
    const std::vector<StoredSector>& records = disk.tracks[track];
    if (records.empty()) continue;
    if (!fitsImd(static_cast<int>(track), records, language, reason)) return false;
    appendTrack(static_cast<int>(track), records, rate500, bytes);
  }
  out = std::move(bytes);
  return true;
}

bool writeImd(const SectorDisk& disk, const std::string& comment, Language language,
              std::vector<unsigned char>& out, std::string& reason) {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  // std::localtime gives a null pointer when it cannot convert the time; the zeroed std::tm then
  // prints as 00/01/1900 00:00:00.
  const std::tm time = local != nullptr ? *local : std::tm{};
  return writeImd(disk, comment, time, language, out, reason);
}
