#include "merge/track_merge.h"

#include <algorithm>
#include <cstdint>

namespace {

using Key = std::uint64_t;  // a RecordId packed into one number

Key keyOf(const SectorHeader& fields, int rank) {
  return static_cast<Key>(rank) << 32 | static_cast<Key>(fields.c) << 24 |
         static_cast<Key>(fields.h) << 16 | static_cast<Key>(fields.r) << 8 |
         static_cast<Key>(fields.n);
}

RecordId idOf(Key key) {
  return {static_cast<int>(key >> 24 & 0xFF), static_cast<int>(key >> 16 & 0xFF),
          static_cast<int>(key >> 8 & 0xFF), static_cast<int>(key & 0xFF),
          static_cast<int>(key >> 32)};
}

// The identity of each record of one dump's track, in stored order. A
// track holds few records, so counting the earlier ones is quick.
std::vector<Key> keysOf(const std::vector<StoredSector>& records) {
  std::vector<Key> keys;
  keys.reserve(records.size());
  for (const StoredSector& record : records) {
    const Key id = keyOf(record.fields(), 0);
    const auto rank = std::count_if(keys.begin(), keys.end(),
                                    [id](Key earlier) { return (earlier & 0xFFFFFFFF) == id; });
    keys.push_back(id | static_cast<Key>(rank) << 32);
  }
  return keys;
}

CopyState copyStateOf(const StoredSector& record) {
  const SectorHeader fields = record.fields();
  CopyState state;
  if (fields.flags.readError()) {
    state.kind = CopyState::ReadError;
    state.status = fields.flags.status;
  } else if (nominalLength(fields.n) != 0 && fields.dataSize == nominalLength(fields.n) &&
             record.data.size() == static_cast<std::size_t>(fields.dataSize)) {
    state.kind = CopyState::Good;
  } else {
    state.kind = CopyState::Short;
    state.got = static_cast<int>(record.data.size());
  }
  return state;
}

constexpr Key RANK_ONE = Key{1} << 32;

// Where a record new to the order goes: after its predecessor in its own
// track (`next`), and after the record of the same C, H, R and N one rank
// lower, whichever comes later, so that a reader, which finds the first
// record of an ID, finds the copy kept for rank 0.
std::size_t insertionPoint(const std::vector<Key>& order, Key key, std::size_t next) {
  if (key < RANK_ONE) return next;
  const auto lower = std::find(order.begin(), order.end(), key - RANK_ONE);
  if (lower == order.end()) return next;  // cannot be: a track holds rank k - 1 before rank k
  return std::max(next, static_cast<std::size_t>(lower - order.begin()) + 1);
}

// The merged order of the identities: the base dump's records, then each
// record that another dump adds, placed by insertionPoint.
std::vector<Key> mergedOrder(const std::vector<std::vector<Key>>& keys, std::size_t base) {
  std::vector<Key> order = keys[base];
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (k == base) continue;
    std::size_t next = 0;  // just after the record before, in the order
    for (const Key key : keys[k]) {
      auto at = std::find(order.begin(), order.end(), key);
      if (at == order.end())
        at = order.insert(
            order.begin() + static_cast<std::ptrdiff_t>(insertionPoint(order, key, next)), key);
      next = static_cast<std::size_t>(at - order.begin()) + 1;
    }
  }
  return order;
}

// What each dump holds of a record (nullptr for none), with its good copies
// grouped by their data, the groups numbered in the order of their first
// copy. Returns how many groups there are.
int groupCopies(const std::vector<const StoredSector*>& copies, std::vector<CopyState>& states) {
  states.reserve(copies.size());
  int groups = 0;
  for (std::size_t k = 0; k < copies.size(); ++k) {
    CopyState state = copies[k] != nullptr ? copyStateOf(*copies[k]) : CopyState{};
    if (state.kind == CopyState::Good) {
      for (std::size_t j = 0; j < k && state.group < 0; ++j)
        if (states[j].kind == CopyState::Good && copies[j]->data == copies[k]->data)
          state.group = states[j].group;
      if (state.group < 0) state.group = groups++;
    }
    states.push_back(state);
  }
  return groups;
}

// With no good copy at all: the copy with the most data bytes, the earliest
// on a tie.
int longestCopy(const std::vector<const StoredSector*>& copies) {
  int kept = -1;
  std::size_t most = 0;
  for (std::size_t k = 0; k < copies.size(); ++k)
    if (copies[k] != nullptr && (kept < 0 || copies[k]->data.size() > most)) {
      kept = static_cast<int>(k);
      most = copies[k]->data.size();
    }
  return kept;
}

// The group held by the most dumps, the first of them on a tie, and whether
// another group ties with it.
int mostHeld(const std::vector<CopyState>& states, int groups, bool& tied) {
  const auto holders = [&](int group) {
    return std::count_if(states.begin(), states.end(),
                         [group](const CopyState& state) { return state.group == group; });
  };
  int winner = 0;
  int atTop = 1;
  for (int g = 1; g < groups; ++g) {
    if (holders(g) > holders(winner)) {
      winner = g;
      atTop = 1;
    } else if (holders(g) == holders(winner)) {
      ++atTop;
    }
  }
  tied = atTop > 1;
  return winner;
}

// Decides one record from the copies the dumps hold (nullptr for none).
MergedRecord decide(Key key, const std::vector<const StoredSector*>& copies) {
  MergedRecord merged{idOf(key), Settlement::Clean, -1, {}};
  const std::vector<CopyState>& states = merged.copies;
  const int groups = groupCopies(copies, merged.copies);
  const auto firstOf = [&](int group) {
    return static_cast<int>(
        std::find_if(states.begin(), states.end(),
                     [group](const CopyState& state) { return state.group == group; }) -
        states.begin());
  };
  if (groups == 0) {
    merged.settlement = Settlement::Unresolved;
    merged.kept = longestCopy(copies);
  } else if (groups == 1) {
    merged.settlement =
        states[0].kind == CopyState::Good ? Settlement::Clean : Settlement::Recovered;
    merged.kept = firstOf(0);
  } else {
    // The first group at the top holds the earliest copy among the tied ones.
    bool tied = false;
    const int winner = mostHeld(states, groups, tied);
    merged.settlement = tied ? Settlement::Contested : Settlement::Voted;
    merged.kept = firstOf(winner);
  }
  return merged;
}

// The dump whose track holds the most good copies, the earliest on a tie.
std::size_t baseDump(const std::vector<std::vector<StoredSector>>& dumps) {
  std::size_t base = 0;
  std::size_t mostGood = 0;
  for (std::size_t k = 0; k < dumps.size(); ++k) {
    const auto good = static_cast<std::size_t>(std::count_if(
        dumps[k].begin(), dumps[k].end(),
        [](const StoredSector& record) { return copyStateOf(record).kind == CopyState::Good; }));
    if (good > mostGood) {
      mostGood = good;
      base = k;
    }
  }
  return base;
}

}  // namespace

TrackMerge mergeTrack(const std::vector<std::vector<StoredSector>>& dumps) {
  std::vector<std::vector<Key>> keys;
  keys.reserve(dumps.size());
  for (const std::vector<StoredSector>& records : dumps) keys.push_back(keysOf(records));
  std::vector<Key> order = mergedOrder(keys, baseDump(dumps));
  if (order.size() > static_cast<std::size_t>(MAX_TRACK_RECORDS))
    order.resize(static_cast<std::size_t>(MAX_TRACK_RECORDS));

  TrackMerge track;
  track.records.reserve(order.size());
  track.outcomes.reserve(order.size());
  std::vector<const StoredSector*> copies(dumps.size());
  std::vector<std::size_t> next(dumps.size(), 0);  // where each dump's next record likely is
  for (const Key key : order) {
    for (std::size_t k = 0; k < dumps.size(); ++k) {
      const std::vector<Key>& own = keys[k];
      std::size_t at =
          next[k] < own.size() && own[next[k]] == key
              ? next[k]
              : static_cast<std::size_t>(std::find(own.begin(), own.end(), key) - own.begin());
      copies[k] = at < own.size() ? &dumps[k][at] : nullptr;
      if (at < own.size()) next[k] = at + 1;
    }
    MergedRecord merged = decide(key, copies);
    track.records.push_back(copies[static_cast<std::size_t>(merged.kept)]);
    track.outcomes.push_back(std::move(merged));
  }
  return track;
}
