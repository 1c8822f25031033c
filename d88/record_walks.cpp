#include "d88/record_walks.h"

#include <algorithm>
#include <limits>

#include "d88/d88_format.h"

namespace {

// Fewer records than this are searched one by one.
constexpr std::size_t LINEAR_STEPS = 512;
constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();

// The first of the ascending `places` at or after `from`, or NONE.
std::size_t firstFrom(const std::vector<std::uint32_t>& places, std::size_t from) {
  const auto at = std::lower_bound(places.begin(), places.end(), from);
  return at == places.end() ? NONE : *at;
}

std::size_t firstFrom(const std::vector<std::uint32_t>& places, std::size_t begin, std::size_t end,
                      std::size_t from) {
  const auto at = std::lower_bound(places.begin() + static_cast<std::ptrdiff_t>(begin),
                                   places.begin() + static_cast<std::ptrdiff_t>(end), from);
  return at == places.begin() + static_cast<std::ptrdiff_t>(end) ? NONE : *at;
}

}  // namespace

void RecordWalks::clear() {
  segments_.clear();
  live_.clear();
  starts_.clear();
  located_.clear();
}

void RecordWalks::forgetBefore(std::uint64_t position) {
  located_.clear();
  std::vector<std::size_t> kept;
  for (const std::size_t id : live_) {
    Segment& segment = segments_[id];
    const std::uint64_t last =
        segment.records.empty() ? segment.first : segment.records.back().position;
    if (last >= position) {
      kept.push_back(id);
      continue;
    }
    starts_.erase(segment.first);
    segment = Segment{};
  }
  live_ = std::move(kept);
}

RecordWalks::Place RecordWalks::locate(std::uint64_t start) {
  const auto known = located_.find(start);
  if (known != located_.end()) return known->second;
  Place place{NONE, 0};
  const auto first = starts_.find(start);
  if (first != starts_.end()) place = {first->second, 0};
  for (std::size_t k = 0; k < live_.size() && place.segment == NONE; ++k) {
    const std::vector<Record>& records = segments_[live_[k]].records;
    if (records.empty() || start <= records.front().position || start > records.back().position)
      continue;
    const auto at = std::lower_bound(
        records.begin(), records.end(), start,
        [](const Record& record, std::uint64_t position) { return record.position < position; });
    if (at->position == start) place = {live_[k], static_cast<std::size_t>(at - records.begin())};
  }
  if (place.segment == NONE) {
    place = {segments_.size(), 0};
    segments_.emplace_back();
    segments_.back().first = start;
    segments_.back().next = start;
    live_.push_back(place.segment);
    starts_[start] = place.segment;
  }
  located_[start] = place;
  return place;
}

bool RecordWalks::extend(PositionedFile& file, std::size_t id) {
  Segment& segment = segments_[id];
  const std::uint64_t position = segment.next;
  const auto joined = starts_.find(position);
  if (joined != starts_.end() && joined->second != id) {
    segment.end = End::Joined;
    segment.joinSegment = joined->second;
    segment.joinPlace = 0;
    return false;
  }
  unsigned char header[SECTOR_HEADER_SIZE];
  if (file.readAt(position, header, SECTOR_HEADER_SIZE) <
      static_cast<std::size_t>(SECTOR_HEADER_SIZE)) {
    segment.end = End::FileEnd;
    return false;
  }
  const SectorHeader fields = decodeSectorHeader(header);
  segment.records.push_back({position, idKey(fields.c, fields.h, fields.r, fields.n),
                             static_cast<std::uint16_t>(fields.count),
                             static_cast<std::uint16_t>(fields.dataSize),
                             static_cast<unsigned char>(fields.flags.density),
                             static_cast<unsigned char>(fields.flags.deleted),
                             static_cast<unsigned char>(fields.flags.status)});
  segment.next = position + SECTOR_HEADER_SIZE + static_cast<std::uint64_t>(fields.dataSize);
  return true;
}

void RecordWalks::buildIndex(Segment& segment) {
  Index index;
  index.length = segment.records.size();
  std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
  std::int64_t highest = std::numeric_limits<std::int64_t>::min();
  for (std::size_t place = 0; place < index.length; ++place) {
    const Record& record = segment.records[place];
    const auto at = static_cast<std::uint32_t>(place);
    if (record.count == 0) index.zeros.push_back(at);
    index.byKey[record.key].push_back(at);
    const std::int64_t value = std::int64_t{record.count} - 1 - static_cast<std::int64_t>(place);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  // Places by value, each value's places ascending: a counting sort, since
  // the values span no more than the records and the largest count.
  index.lowestValue = lowest;
  const auto span = static_cast<std::size_t>(highest - lowest + 1);
  index.valueStarts.assign(span + 1, 0);
  for (std::size_t place = 0; place < index.length; ++place) {
    const Record& record = segment.records[place];
    ++index.valueStarts[static_cast<std::size_t>(std::int64_t{record.count} - 1 -
                                                 static_cast<std::int64_t>(place) - lowest + 1)];
  }
  for (std::size_t k = 1; k <= span; ++k) index.valueStarts[k] += index.valueStarts[k - 1];
  std::vector<std::uint32_t> filled(index.valueStarts.begin(), index.valueStarts.end() - 1);
  index.byValue.resize(index.length);
  for (std::size_t place = 0; place < index.length; ++place) {
    const Record& record = segment.records[place];
    const auto slot = static_cast<std::size_t>(std::int64_t{record.count} - 1 -
                                               static_cast<std::int64_t>(place) - lowest);
    index.byValue[filled[slot]++] = static_cast<std::uint32_t>(place);
  }
  segment.index = std::move(index);
}

bool RecordWalks::searchIndex(const Segment& segment, std::size_t from, std::int64_t depth,
                              std::uint32_t key, Stop& stop) {
  const Index& index = segment.index;
  const std::size_t zero = firstFrom(index.zeros, from);
  const auto keyed = index.byKey.find(key);
  const std::size_t match = keyed == index.byKey.end() ? NONE : firstFrom(keyed->second, from);
  std::size_t last = NONE;
  const std::int64_t slot = depth - static_cast<std::int64_t>(from) - index.lowestValue;
  if (slot >= 0 && static_cast<std::size_t>(slot) + 1 < index.valueStarts.size()) {
    const auto k = static_cast<std::size_t>(slot);
    last = firstFrom(index.byValue, index.valueStarts[k], index.valueStarts[k + 1], from);
  }
  const std::size_t first = std::min({zero, match, last});
  if (first == NONE) return false;
  // At one record, a count of 0 comes before the match, the match before
  // the count that ends the walk.
  stop = {first, first != zero && first == match};
  return true;
}

bool RecordWalks::find(PositionedFile& file, std::uint64_t start, std::uint32_t key,
                       FoundRecord& found) {
  const auto foundAt = [&found](const Record& record) {
    found = {record.position + SECTOR_HEADER_SIZE,
             record.dataSize,
             {record.density, record.deleted, record.status}};
    return true;
  };
  Place at = locate(start);
  std::int64_t depth = 0;  // the records the walk met before `at`
  for (;;) {
    Segment& segment = segments_[at.segment];
    // Records that earlier searches read are indexed once there are many,
    // again when they have doubled or the walk has reached its end, so that
    // the indexes cost the records' number once or twice over.
    const std::size_t unindexed = segment.records.size() - segment.index.length;
    if (unindexed >= LINEAR_STEPS &&
        (unindexed >= segment.index.length || segment.end != End::Open))
      buildIndex(segment);
    if (at.place < segment.index.length) {
      Stop stop{0, false};
      if (searchIndex(segment, at.place, depth, key, stop))
        return stop.found && foundAt(segment.records[stop.place]);
      depth += static_cast<std::int64_t>(segment.index.length - at.place);
      at.place = segment.index.length;
    }
    for (;; ++at.place, ++depth) {
      if (at.place == segment.records.size() &&
          !(segment.end == End::Open && extend(file, at.segment)))
        break;
      const Record& record = segment.records[at.place];
      if (record.count == 0) return false;
      if (record.key == key) return foundAt(record);
      if (depth == std::int64_t{record.count} - 1) return false;
    }
    if (segment.end == End::FileEnd) return false;
    at = {segment.joinSegment, segment.joinPlace};
  }
}
