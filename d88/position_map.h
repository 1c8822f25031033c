// Where each record position of a file was met: the walk segment that holds
// it and its place there. A table of open addressing, 16 bytes a slot, since
// a long chain puts one entry here for each of its records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class PositionMap {
 public:
  struct Entry {
    std::uint64_t position;
    std::uint32_t segment, place;
  };

  void clear();
  // The entry of `position`, or nullptr.
  const Entry* find(std::uint64_t position) const;
  // Sets where `position` lies, whether it was known or not.
  void put(std::uint64_t position, std::uint32_t segment, std::uint32_t place);
  // Forgets `position`, if it is known.
  void erase(std::uint64_t position);
  std::size_t size() const { return used_; }

 private:
  std::size_t home(std::uint64_t position) const;
  void grow();

  std::vector<Entry> slots_;  // a power of two of them, or none
  std::size_t used_ = 0;
};
