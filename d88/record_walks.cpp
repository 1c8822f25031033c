#include "d88/record_walks.h"

#include <algorithm>
#include <limits>

#include "d88/d88_format.h"

namespace {

// Fewer records than this are searched one by one.
constexpr std::size_t LINEAR_STEPS = 512;
// The misses of long searches one by one that a segment keeps.
constexpr std::size_t MAX_MISSES = 16;
// What one step of a walk that reads on reads of the file, and the most
// records it takes from that.
constexpr std::size_t EXTEND_BLOCK = 1024;
constexpr std::size_t EXTEND_RECORDS = EXTEND_BLOCK / SECTOR_HEADER_SIZE;
constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();

// The first of the ascending `places[begin, end)` at or after `from`, or NONE.
std::size_t firstFrom(const std::vector<std::uint32_t>& places, std::size_t begin, std::size_t end,
                      std::size_t from) {
  const auto last = places.begin() + static_cast<std::ptrdiff_t>(end);
  const auto at = std::lower_bound(places.begin() + static_cast<std::ptrdiff_t>(begin), last, from);
  return at == last ? NONE : *at;
}

}  // namespace

void RecordWalks::clear() {
  segments_.clear();
  live_.clear();
  starts_.clear();
  positions_.clear();
  reserved_ = 0;
}

void RecordWalks::forgetBefore(std::uint64_t position) {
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
    reserved_ -= segment.records.capacity();
    for (std::size_t k = 0; k < segment.records.size(); ++k)
      if (k == 0 ||
          !PositionMap::samePage(segment.records[k - 1].position, segment.records[k].position))
        positions_.forget(segment.records[k].position, static_cast<std::uint32_t>(id));
    segment = Segment{};
  }
  if (kept.size() != live_.size()) live_ = std::move(kept);
}

std::size_t RecordWalks::recordsKept() const {
  std::size_t kept = 0;
  for (const std::size_t id : live_) kept += segments_[id].records.size();
  return kept;
}

RecordWalks::Place RecordWalks::newSegment(std::uint64_t start) {
  const Place place{segments_.size(), 0};
  segments_.emplace_back();
  segments_.back().first = start;
  segments_.back().next = start;
  live_.push_back(place.segment);
  starts_[start] = place.segment;
  return place;
}

bool RecordWalks::known(std::uint64_t position, std::size_t except, Place& place) const {
  const std::vector<std::uint32_t>* candidates = positions_.candidates(position);
  if (candidates == nullptr) return false;
  for (const std::uint32_t id : *candidates) {
    if (id == except) continue;
    const std::vector<Record>& records = segments_[id].records;
    const auto at =
        std::lower_bound(records.begin(), records.end(), position,
                         [](const Record& record, std::uint64_t p) { return record.position < p; });
    if (at != records.end() && at->position == position) {
      place = {id, static_cast<std::size_t>(at - records.begin())};
      return true;
    }
  }
  return false;
}

RecordWalks::Place RecordWalks::locate(std::uint64_t start) {
  Place place{NONE, 0};
  if (known(start, NONE, place)) return place;
  // A walk that has not read its first record yet.
  const auto first = starts_.find(start);
  if (first != starts_.end()) return {first->second, 0};
  return newSegment(start);
}

bool RecordWalks::extend(PositionedFile& file, std::size_t id) {
  Segment& segment = segments_[id];
  // The headers that lie in one read of the file are taken together, since
  // most records of a long walk are short.
  unsigned char block[EXTEND_BLOCK];
  const std::uint64_t blockStart = segment.next;
  const std::size_t got = file.readAt(blockStart, block, sizeof block);
  std::size_t added = 0;
  for (; added < EXTEND_RECORDS; ++added) {
    const std::uint64_t position = segment.next;
    Place met{NONE, 0};
    if (known(position, id, met)) {
      segment.end = End::Joined;
      segment.joinSegment = met.segment;
      segment.joinPlace = met.place;
      break;
    }
    const std::uint64_t offset = position - blockStart;
    if (offset + SECTOR_HEADER_SIZE > got) {
      // A header the block does not hold is at the end of the file, or for
      // the next call.
      if (added == 0) segment.end = End::FileEnd;
      break;
    }
    append(file, id, block + offset, position);
  }
  return added > 0;
}

void RecordWalks::append(const PositionedFile& file, std::size_t id, const unsigned char* header,
                         std::uint64_t position) {
  Segment& segment = segments_[id];
  // A short walk's room grows by doubling. A long one is likely a chain
  // through the rest of the file: room for every record that could follow,
  // at once rather than in many copies, as far as the room of every other
  // walk leaves records the whole file could hold (each position is in one
  // walk). Never past what the rest of the file could still hold.
  std::vector<Record>& records = segment.records;
  if (records.size() == records.capacity()) {
    const std::uint64_t size = records.size();
    const std::uint64_t after =
        file.size() > position ? (file.size() - position) / SECTOR_HEADER_SIZE + 1 : 1;
    const std::uint64_t others = reserved_ - records.capacity();
    const std::uint64_t whole = file.size() / SECTOR_HEADER_SIZE + 1;
    const std::uint64_t left = whole > others ? whole - others : 0;
    const std::uint64_t doubled = std::min(std::max<std::uint64_t>(2 * size, 16), size + after);
    const std::uint64_t wanted = size < LINEAR_STEPS ? doubled : size + after;
    // Room the others leave too little of still doubles, so that no walk
    // grows a record at a time.
    const std::uint64_t room = std::max(doubled, std::min({wanted, size + after, left}));
    records.reserve(static_cast<std::size_t>(room));
    reserved_ = others + records.capacity();
  }
  if (records.empty() || !PositionMap::samePage(records.back().position, position))
    positions_.note(position, static_cast<std::uint32_t>(id));
  const std::uint16_t count = readLe16(header + SECTOR_COUNT_OFFSET);
  const std::uint16_t dataSize = readLe16(header + SECTOR_DATA_SIZE_OFFSET);
  if (count == 0) segment.zeros.push_back(static_cast<std::uint32_t>(segment.records.size()));
  // Filled in place: a record built aside and copied in costs more than the
  // rest of the step.
  Record& record = segment.records.emplace_back();
  record.position = position;
  record.key = idKey(header[SECTOR_C_OFFSET], header[SECTOR_H_OFFSET], header[SECTOR_R_OFFSET],
                     header[SECTOR_N_OFFSET]);
  record.count = count;
  record.dataSize = dataSize;
  record.density = header[SECTOR_DENSITY_OFFSET];
  record.deleted = header[SECTOR_DELETED_OFFSET];
  record.status = header[SECTOR_STATUS_OFFSET];
  segment.next = position + SECTOR_HEADER_SIZE + dataSize;
}

// Records that earlier searches read are indexed once there are many, again
// when they have doubled or the walk has reached its end, so that the
// indexes cost the records' number a few times over.
void RecordWalks::indexWhenDue(Segment& segment) {
  const std::size_t unindexed = segment.records.size() - segment.index.length;
  if (unindexed >= LINEAR_STEPS && (unindexed >= segment.index.length || segment.end != End::Open))
    buildIndex(segment);
}

void RecordWalks::buildIndex(Segment& segment) {
  Index index;
  index.length = segment.records.size();
  const auto valueOf = [](const Record& record, std::size_t place) {
    return std::int64_t{record.count} - 1 - static_cast<std::int64_t>(place);
  };
  std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
  std::int64_t highest = std::numeric_limits<std::int64_t>::min();
  for (std::size_t place = 0; place < index.length; ++place) {
    lowest = std::min(lowest, valueOf(segment.records[place], place));
    highest = std::max(highest, valueOf(segment.records[place], place));
  }
  // Places by value, each value's ascending: a counting sort, since the
  // values span no more than the records and the largest count.
  index.lowestValue = lowest;
  const auto span = static_cast<std::size_t>(highest - lowest + 1);
  index.valueStarts.assign(span + 1, 0);
  for (std::size_t place = 0; place < index.length; ++place)
    ++index.valueStarts[static_cast<std::size_t>(valueOf(segment.records[place], place) - lowest) +
                        1];
  for (std::size_t k = 1; k <= span; ++k) index.valueStarts[k] += index.valueStarts[k - 1];
  std::vector<std::uint32_t> filled(index.valueStarts.begin(), index.valueStarts.end() - 1);
  index.byValue.resize(index.length);
  for (std::size_t place = 0; place < index.length; ++place) {
    const auto slot = static_cast<std::size_t>(valueOf(segment.records[place], place) - lowest);
    index.byValue[filled[slot]++] = static_cast<std::uint32_t>(place);
  }
  segment.index = std::move(index);
  segment.keysIndexed = false;
}

void RecordWalks::buildKeyIndex(Segment& segment) {
  std::vector<std::uint64_t>& byKey = segment.index.byKey;
  byKey.clear();
  byKey.reserve(segment.index.length);
  for (std::size_t place = 0; place < segment.index.length; ++place)
    byKey.push_back(std::uint64_t{segment.records[place].key} << 32 | place);
  // A chain often repeats one ID: its pairs are in order already.
  if (!std::is_sorted(byKey.begin(), byKey.end())) std::sort(byKey.begin(), byKey.end());
  segment.keysIndexed = true;
}

bool RecordWalks::knownMissing(const Segment& segment, std::uint32_t key, std::size_t from,
                               std::size_t upTo) {
  return std::any_of(segment.misses.begin(), segment.misses.end(), [&](const KeyMiss& miss) {
    return miss.key == key && miss.from <= from && miss.upTo >= upTo;
  });
}

bool RecordWalks::indexedEnd(const Segment& segment, std::size_t from, std::int64_t depth,
                             std::size_t& end, bool& before, bool zerosEnd) {
  const Index& index = segment.index;
  std::size_t zero = zerosEnd ? firstFrom(segment.zeros, 0, segment.zeros.size(), from) : NONE;
  if (zero != NONE && zero >= index.length) zero = NONE;
  std::size_t last = NONE;
  const std::int64_t slot = depth - static_cast<std::int64_t>(from) - index.lowestValue;
  if (slot >= 0 && static_cast<std::size_t>(slot) + 1 < index.valueStarts.size()) {
    const auto k = static_cast<std::size_t>(slot);
    last = firstFrom(index.byValue, index.valueStarts[k], index.valueStarts[k + 1], from);
  }
  end = std::min(zero, last);
  before = end == zero;
  return end != NONE;
}

std::size_t RecordWalks::indexedFirst(const Segment& segment, std::uint32_t key, std::size_t from) {
  const std::vector<std::uint64_t>& byKey = segment.index.byKey;
  const auto at = std::lower_bound(byKey.begin(), byKey.end(), std::uint64_t{key} << 32 | from);
  if (at == byKey.end() || *at >> 32 != key) return NONE;
  return static_cast<std::size_t>(*at & 0xFFFFFFFFu);
}

bool RecordWalks::anyWithCylinderHead(const Segment& segment, std::uint32_t key, std::size_t from) {
  const std::vector<std::uint64_t>& byKey = segment.index.byKey;
  const std::uint64_t lowest = std::uint64_t{key & 0xFFFF0000u} << 32;
  const auto at = std::lower_bound(byKey.begin(), byKey.end(), lowest | from);
  return at != byKey.end() && (*at >> 48) == (key >> 16);
}

std::uint64_t RecordWalks::walkLength(PositionedFile& file, std::uint64_t start) {
  Place at = locate(start);
  std::int64_t depth = 0;  // the records the walk met before `at`
  for (;;) {
    Segment& segment = segments_[at.segment];
    // Indexed as find indexes, so that a long chain is counted by its ends.
    indexWhenDue(segment);
    if (at.place < segment.index.length) {
      std::size_t end = NONE;
      bool before = false;
      if (indexedEnd(segment, at.place, depth, end, before, false))
        return static_cast<std::uint64_t>(depth) + (end - at.place) + 1;
      depth += static_cast<std::int64_t>(segment.index.length - at.place);
      at.place = segment.index.length;
    }
    for (;; ++at.place, ++depth) {
      if (at.place == segment.records.size() &&
          !(segment.end == End::Open && extend(file, at.segment)))
        break;
      if (depth == std::int64_t{segment.records[at.place].count} - 1)
        return static_cast<std::uint64_t>(depth) + 1;
    }
    if (segment.end == End::FileEnd) return static_cast<std::uint64_t>(depth);
    at = {segment.joinSegment, segment.joinPlace};
  }
}

void RecordWalks::find(PositionedFile& file, std::uint64_t start, const std::uint32_t* keys,
                       std::size_t count, FoundRecord* found) {
  std::size_t left = count;
  for (std::size_t k = 0; k < count; ++k) found[k] = FoundRecord{};
  const auto take = [&](std::size_t k, const Record& record) {
    found[k] = {true,
                record.position + SECTOR_HEADER_SIZE,
                record.dataSize,
                {record.density, record.deleted, record.status}};
    --left;
  };
  if (count == 0) return;
  Place at = locate(start);
  std::int64_t depth = 0;  // the records the walk met before `at`
  for (;;) {
    Segment& segment = segments_[at.segment];
    // Keys that an earlier search missed through the rest of a walk that
    // the file ends are not there, wherever this walk would have stopped.
    bool missing = segment.end == End::FileEnd;
    for (std::size_t k = 0; k < count && missing; ++k)
      missing = found[k].found || knownMissing(segment, keys[k], at.place, segment.records.size());
    if (missing) return;
    indexWhenDue(segment);
    if (at.place < segment.index.length) {
      std::size_t end = NONE;
      bool before = false;
      const bool ends = indexedEnd(segment, at.place, depth, end, before);
      const std::size_t limit = !ends ? segment.index.length : before ? end : end + 1;
      bool asked = false;
      for (std::size_t k = 0; k < count && !asked; ++k)
        asked = !found[k].found && !knownMissing(segment, keys[k], at.place, limit);
      if (asked && !segment.keysIndexed) buildKeyIndex(segment);
      if (asked && anyWithCylinderHead(segment, keys[0], at.place))
        for (std::size_t k = 0; k < count; ++k) {
          if (found[k].found) continue;
          const std::size_t place = indexedFirst(segment, keys[k], at.place);
          if (place < limit) take(k, segment.records[place]);
        }
      if (ends || left == 0) return;
      depth += static_cast<std::int64_t>(segment.index.length - at.place);
      at.place = segment.index.length;
    }
    // The keys still missing when the search one by one ends were not in
    // the records it looked at, which the next search may not ask again.
    const std::size_t from = at.place;
    const auto noteMisses = [&](std::size_t upTo) {
      for (std::size_t k = 0; k < count; ++k)
        if (!found[k].found && segment.misses.size() < MAX_MISSES && upTo > from + LINEAR_STEPS)
          segment.misses.push_back({keys[k], from, upTo});
    };
    for (;; ++at.place, ++depth) {
      if (at.place == segment.records.size() &&
          !(segment.end == End::Open && extend(file, at.segment)))
        break;
      const Record& record = segment.records[at.place];
      if (record.count == 0) return noteMisses(at.place);
      for (std::size_t k = 0; k < count; ++k)
        if (!found[k].found && record.key == keys[k]) take(k, record);
      if (left == 0) return;
      if (depth == std::int64_t{record.count} - 1) return noteMisses(at.place + 1);
    }
    noteMisses(at.place);
    if (segment.end == End::FileEnd) return;
    at = {segment.joinSegment, segment.joinPlace};
  }
}
