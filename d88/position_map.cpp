/*
 * Sorts positions into pages of 4,096 bytes, each with its distinct segments, so an answer narrows
 * the search to a page and the caller still checks the exact position.
 */
#include "d88/position_map.h"

#include <algorithm>

void PositionMap::clear() {
  pages_.clear();
  pages_.shrink_to_fit();
}

void PositionMap::note(std::uint64_t position, std::uint32_t segment) {
  const auto page = static_cast<std::size_t>(position >> PAGE_BITS);
  // Position 10000 gives page 2; pages skipped on the way stay empty.
  if (page >= pages_.size()) pages_.resize(page + 1);
  std::vector<std::uint32_t>& segments = pages_[page];
  if (std::find(segments.begin(), segments.end(), segment) == segments.end())
    segments.push_back(segment);
}

const std::vector<std::uint32_t>* PositionMap::candidates(std::uint64_t position) const {
  const auto page = static_cast<std::size_t>(position >> PAGE_BITS);
  if (page >= pages_.size() || pages_[page].empty()) return nullptr;
  // Good only until the next note or clear, which may move the lists.
  return &pages_[page];
}

void PositionMap::forget(std::uint64_t position, std::uint32_t segment) {
  const auto page = static_cast<std::size_t>(position >> PAGE_BITS);
  if (page >= pages_.size()) return;
  std::vector<std::uint32_t>& segments = pages_[page];
  segments.erase(std::remove(segments.begin(), segments.end(), segment), segments.end());
}
