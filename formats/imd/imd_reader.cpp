/*
 * Reads an IMD image in one forward pass: the opening line proves the format and gives the
 * version, the comment is skipped, and a parser walks track after track until the bytes run out.
 * Its one read position is shared by all steps, so each must consume exactly its own part for the
 * next to start in the right place. A malformed header, a repeated track or an early end stops the
 * reading with a reason and can leave the disk partly filled. The media type is settled last, from
 * what the tracks showed.
 */
#include "formats/imd/imd_reader.h"

#include <cstring>
#include <utility>
#include <vector>

#include "catalog/catalog.h"
#include "formats/imd/imd_format.h"
#include "formats/track_name.h"

namespace {

// The most cylinders a 2D disk has; a disk with more is 2DD.
constexpr int LARGEST_2D_CYLINDERS = 42;
constexpr std::size_t LONGEST_VERSION = 32;

// The length of the version after "IMD " (such as "1.17", or another
// writer's name and version), up to the ": " and the date "dd/mm/yyyy"
// that follow it; 0 when the file does not start so.
std::size_t versionLength(const unsigned char* data, std::size_t size) {
  if (size < IMD_SIGNATURE_LENGTH || std::memcmp(data, IMD_SIGNATURE, IMD_SIGNATURE_LENGTH) != 0)
    return 0;
  std::size_t at = IMD_SIGNATURE_LENGTH;
  // Runs one character past the limit, so that a version of 33 characters is seen as too long and
  // refused below.
  while (at < size && at - IMD_SIGNATURE_LENGTH <= LONGEST_VERSION && data[at] >= 0x20 &&
         data[at] < 0x7F && data[at] != ':')
    ++at;
  const std::size_t length = at - IMD_SIGNATURE_LENGTH;
  if (length == 0 || length > LONGEST_VERSION || at >= size || data[at] != ':') return 0;
  // ": dd/mm/yyyy", the day and month of one or two digits.
  ++at;
  if (at >= size || data[at] != ' ') return 0;
  ++at;
  // The most digits of day, month and year. Only the digits' number is checked, not the date:
  // 5/3/2024 and 99/99/2024 both pass.
  for (const std::size_t most : {2, 2, 4}) {
    std::size_t count = 0;
    while (at < size && count < most && data[at] >= '0' && data[at] <= '9') ++at, ++count;
    // Day and month need at least one digit, the year all four.
    if (count == 0 || (most == 4 && count != 4)) return 0;
    if (most == 4) break;
    if (at >= size || data[at] != '/') return 0;
    ++at;
  }
  return length;
}

// Walks the tracks after the comment into `disk`.
class TrackParser {
 public:
  TrackParser(const unsigned char* data, std::size_t size, std::size_t at, SectorDisk& disk)
      : data_(data), size_(size), at_(at), disk_(disk) {}

  bool parse(std::string& reason) {
    disk_.tracks.assign(MAX_TRACKS, {});
    // Kept apart from the track lists because a track of no sectors leaves its list empty and must
    // still count as met.
    std::vector<bool> seen(MAX_TRACKS, false);
    while (at_ < size_) {
      const std::size_t start = at_;
      if (size_ - at_ < IMD_TRACK_HEADER_SIZE) {
        reason = fillIn(catalogMessage("the file ends inside the track header at byte {0}"),
                        {std::to_string(start)});
        return false;
      }
      const int mode = data_[at_];
      const int cylinder = data_[at_ + 1];
      const int headByte = data_[at_ + 2];
      const int count = data_[at_ + 3];
      const int sizeCode = data_[at_ + 4];
      at_ += IMD_TRACK_HEADER_SIZE;
      // The upper two bits say which maps follow: 0x81 is head 1 with a cylinder map.
      const int head = headByte & IMD_HEAD_BITS;
      // Must come before `track` is used as an index and `sizeCode` as a shift.
      if (mode > IMD_LAST_MODE || head >= HEADS || trackOf(cylinder, head) >= MAX_TRACKS ||
          sizeCode > IMD_LARGEST_SIZE_CODE) {
        reason = fillIn(catalogMessage("byte {0}: a track header that IMD 1.17 does not have (mode "
                                       "{1}, cylinder {2}, head {3}, size code {4})"),
                        {std::to_string(start), std::to_string(mode), std::to_string(cylinder),
                         std::to_string(headByte), std::to_string(sizeCode)});
        return false;
      }
      const int track = trackOf(cylinder, head);
      if (seen[static_cast<std::size_t>(track)]) {
        reason = fillIn(catalogMessage("{0} comes twice"), {trackName(trackOf(cylinder, head))});
        return false;
      }
      seen[static_cast<std::size_t>(track)] = true;
      if (!parseTrack(mode, cylinder, headByte, count, sizeCode,
                      disk_.tracks[static_cast<std::size_t>(track)], reason))
        return false;
      // A track without sectors says nothing of the density, whatever its mode.
      if (imdModeIs500(mode) && count > 0) any500_ = true;
    }
    while (!disk_.tracks.empty() && disk_.tracks.back().empty()) disk_.tracks.pop_back();
    // One sector track at 500 kbit/s makes the disk 2HD; the cylinder count decides only between
    // the other two.
    if (any500_)
      disk_.setMediaType(MEDIA_2HD);
    else
      disk_.setMediaType(disk_.cylinders() > LARGEST_2D_CYLINDERS ? MEDIA_2DD : MEDIA_2D);
    return true;
  }

 private:
  // The next `length` bytes, or nullptr when the file ends first.
  const unsigned char* take(std::size_t length) {
    // `at_` never passes `size_`, so the difference cannot wrap, as a sum with `length` might. On
    // failure the position stays put.
    if (size_ - at_ < length) return nullptr;
    const unsigned char* bytes = data_ + at_;
    at_ += length;
    return bytes;
  }

  bool parseTrack(int mode, int cylinder, int headByte, int count, int sizeCode,
                  std::vector<StoredSector>& records, std::string& reason) {
    const int head = headByte & IMD_HEAD_BITS;
    const auto sectors = static_cast<std::size_t>(count);
    // The maps lie in the file in this order, so the calls must keep it. A length of 0 still gives
    // a pointer, so nullptr here means only that the file ended.
    const unsigned char* numbers = take(sectors);
    const unsigned char* cylinders =
        numbers != nullptr && (headByte & IMD_CYLINDER_MAP) != 0 ? take(sectors) : nullptr;
    const unsigned char* heads =
        numbers != nullptr && (headByte & IMD_HEAD_MAP) != 0 ? take(sectors) : nullptr;
    // A null map is right when its flag is clear and a cut file when it is set; the two cases are
    // told apart here.
    const bool mapsRead = numbers != nullptr &&
                          ((headByte & IMD_CYLINDER_MAP) == 0 || cylinders != nullptr) &&
                          ((headByte & IMD_HEAD_MAP) == 0 || heads != nullptr);
    if (!mapsRead) return endsEarly(cylinder, head, reason);
    // Size code 2 gives 512 bytes, the largest, 6, gives 8,192.
    const auto length = static_cast<std::size_t>(128) << sizeCode;
    const SectorFlags base{imdModeIsFm(mode) ? DENSITY_SINGLE : DENSITY_DOUBLE, 0, STATUS_NORMAL};
    for (std::size_t i = 0; i < sectors; ++i) {
      const unsigned char* type = take(1);
      if (type == nullptr) return endsEarly(cylinder, head, reason);
      // The maps change only the ID kept in the record; the sector stays on the track the header
      // names.
      const int c = cylinders != nullptr ? cylinders[i] : cylinder;
      const int h = heads != nullptr ? heads[i] : head;
      SectorFlags flags = base;
      std::vector<unsigned char> data;
      if (*type > IMD_LAST_RECORD_TYPE) {
        reason = fillIn(catalogMessage("{0}, R {1}: record type {2}, none of IMD's 0 to 8"),
                        {trackName(trackOf(cylinder, head)), std::to_string(numbers[i]),
                         std::to_string(*type)});
        return false;
      }
      // No data bytes follow this type, so nothing more is taken; the sector is kept with its ID
      // and empty data.
      if (*type == IMD_UNAVAILABLE) {
        flags.status = STATUS_NO_DATA_MARK;
      } else {
        // Type 4 gives bits 3, compressed and deleted; type 6 gives 5, compressed with a data
        // error.
        const int bits = *type - 1;
        const bool compressed = (bits & IMD_COMPRESSED_BIT) != 0;
        const unsigned char* bytes = take(compressed ? 1 : length);
        if (bytes == nullptr) return endsEarly(cylinder, head, reason);
        // A compressed record's one byte is repeated over the whole sector, so `data` has the full
        // length either way.
        data = compressed ? std::vector<unsigned char>(length, *bytes)
                          : std::vector<unsigned char>(bytes, bytes + length);
        if ((bits & IMD_DELETED_BIT) != 0) {
          flags.deleted = DELETED_MARK;
          flags.status = STATUS_DELETED_DATA;
        }
        // Comes after the deleted mark so that the CRC error takes over the status;
        // `flags.deleted` still tells of the mark.
        if ((bits & IMD_ERROR_BIT) != 0) flags.status = STATUS_DATA_CRC;
      }
      records.push_back(makeRecord(c, h, numbers[i], sizeCode, count, flags, std::move(data)));
    }
    return true;
  }

  static bool endsEarly(int cylinder, int head, std::string& reason) {
    reason = fillIn(catalogMessage("{0}: the file ends inside it"),
                    {trackName(trackOf(cylinder, head))});
    return false;
  }

  // Borrowed, as is `disk_`: both must outlive the parser.
  const unsigned char* data_;
  std::size_t size_;
  // The next byte to read, from the start of the file, so that messages can give it as it is.
  std::size_t at_;
  SectorDisk& disk_;
  bool any500_ = false;
};

}  // namespace

bool looksLikeImd(const unsigned char* data, std::size_t size) {
  return versionLength(data, size) > 0;
}

bool readImd(const unsigned char* data, std::size_t size, SectorDisk& disk, std::string& label,
             std::string& reason) {
  const std::size_t version = versionLength(data, size);
  if (version == 0) {
    reason = catalogMessage("not an IMD file: no \"IMD\" with a version at its start");
    return false;
  }
  // The first 0x1A ends the comment, so the comment cannot hold that byte itself.
  const void* end = std::memchr(data, IMD_COMMENT_END, size);
  if (end == nullptr) {
    reason = catalogMessage("the IMD comment has no end (no byte 0x1A)");
    return false;
  }
  disk = SectorDisk{};
  // The tracks start right after the end byte. If it is the file's last, the parser finds no
  // tracks and succeeds.
  const auto at = static_cast<std::size_t>(static_cast<const unsigned char*>(end) - data) + 1;
  if (!TrackParser(data, size, at, disk).parse(reason)) return false;
  // The version was checked to be printable ASCII of at most 32 characters, so it can be shown as
  // it stands: "IMD 1.17".
  label = "IMD " + std::string(reinterpret_cast<const char*>(data) + IMD_SIGNATURE_LENGTH, version);
  return true;
}
