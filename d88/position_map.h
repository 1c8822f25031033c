// Which walk segments hold records in each page of a file, so that a walk
// can ask whether a position is a record already read, and where, without
// an entry per record: a long chain notes itself once for each page it
// crosses, and a walk that reads on through its own pages asks nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class PositionMap {
 public:
  void clear();
  // Notes that `segment` holds a record at `position`.
  void note(std::uint64_t position, std::uint32_t segment);
  // The segments that may hold a record at `position`; nullptr for none.
  const std::vector<std::uint32_t>* candidates(std::uint64_t position) const;
  // Forgets that `segment` holds records in the page of `position`.
  void forget(std::uint64_t position, std::uint32_t segment);
  // Whether two positions lie in one page.
  static bool samePage(std::uint64_t a, std::uint64_t b) {
    return a >> PAGE_BITS == b >> PAGE_BITS;
  }

 private:
  static constexpr unsigned PAGE_BITS = 12;
  std::vector<std::vector<std::uint32_t>> pages_;  // by page number
};
