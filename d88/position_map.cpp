#include "d88/position_map.h"

#include <limits>

namespace {

// No record starts here: positions are below a file's length.
constexpr std::uint64_t EMPTY = std::numeric_limits<std::uint64_t>::max();
constexpr std::size_t FIRST_SLOTS = 64;

}  // namespace

void PositionMap::clear() {
  slots_.clear();
  slots_.shrink_to_fit();
  used_ = 0;
}

std::size_t PositionMap::home(std::uint64_t position) const {
  // Fibonacci hashing: positions of a chain differ by small steps, which the
  // multiplication spreads over the table.
  return static_cast<std::size_t>((position * 0x9E3779B97F4A7C15u) >> 32) & (slots_.size() - 1);
}

const PositionMap::Entry* PositionMap::find(std::uint64_t position) const {
  if (slots_.empty()) return nullptr;
  for (std::size_t k = home(position);; k = (k + 1) & (slots_.size() - 1)) {
    if (slots_[k].position == position) return &slots_[k];
    if (slots_[k].position == EMPTY) return nullptr;
  }
}

void PositionMap::put(std::uint64_t position, std::uint32_t segment, std::uint32_t place) {
  // At most three quarters full, so that a search meets an empty slot soon.
  if ((used_ + 1) * 4 > slots_.size() * 3) grow();
  std::size_t k = home(position);
  while (slots_[k].position != EMPTY && slots_[k].position != position)
    k = (k + 1) & (slots_.size() - 1);
  if (slots_[k].position == EMPTY) ++used_;
  slots_[k] = {position, segment, place};
}

void PositionMap::erase(std::uint64_t position) {
  if (slots_.empty()) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t gap = home(position);
  while (slots_[gap].position != position) {
    if (slots_[gap].position == EMPTY) return;
    gap = (gap + 1) & mask;
  }
  // The entries after the gap that would no longer be found move into it.
  for (std::size_t k = (gap + 1) & mask; slots_[k].position != EMPTY; k = (k + 1) & mask) {
    const std::size_t wanted = home(slots_[k].position);
    // The entry stays where the gap does not lie between its home and it.
    const bool stays = gap < k ? wanted > gap && wanted <= k : wanted > gap || wanted <= k;
    if (stays) continue;
    slots_[gap] = slots_[k];
    gap = k;
  }
  slots_[gap].position = EMPTY;
  --used_;
}

void PositionMap::grow() {
  std::vector<Entry> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? FIRST_SLOTS : old.size() * 2, Entry{EMPTY, 0, 0});
  used_ = 0;
  for (const Entry& entry : old)
    if (entry.position != EMPTY) put(entry.position, entry.segment, entry.place);
}
