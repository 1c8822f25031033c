// The SCP flux container: a header, a table of 168 track entries, and for
// each track a header with every revolution's flux.
//
// Longwords are little-endian; the flux is 16-bit big-endian intervals in
// ticks of 25 ns times (resolution + 1), a 0 adding 65,536 ticks to the
// interval after it. A track's entry is cylinder * 2 + head.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr std::size_t SCP_HEADER_SIZE = 0x2B0;
inline constexpr int SCP_TRACK_ENTRIES = 168;
inline constexpr int SCP_REVOLUTIONS_OFFSET = 0x05;
inline constexpr int SCP_FLAGS_OFFSET = 0x08;
inline constexpr int SCP_CELL_WIDTH_OFFSET = 0x09;
inline constexpr int SCP_RESOLUTION_OFFSET = 0x0B;
inline constexpr int SCP_TRACK_TABLE_OFFSET = 0x10;
// A track header: "TRK", the track number, then per revolution its time
// from index to index, its number of intervals and their offset from the
// track header's start, each a longword.
inline constexpr std::size_t SCP_TRACK_HEADER_SIZE = 4;
inline constexpr std::size_t SCP_REVOLUTION_ENTRY_SIZE = 12;

// Whether the bytes start as an SCP file does.
bool isScp(const unsigned char* data, std::size_t size);

// Where an SCP file's bytes come from: its size, and a read of up to
// `length` bytes at `offset` that says how many it read. A file is read a
// revolution at a time, so that the whole of it is never in memory at once.
struct ScpSource {
  std::uint64_t size = 0;
  std::function<std::size_t(std::uint64_t offset, unsigned char* out, std::size_t length)> readAt;
};

// The `size` bytes at `data` as a source; they must outlive it.
ScpSource memorySource(const unsigned char* data, std::size_t size);

struct ScpContainer {
  ScpSource source;
  int revolutions = 0;
  unsigned tickNs = 25;
  // Each entry's track header offset, 0 where the file has no such track.
  std::uint32_t trackOffsets[SCP_TRACK_ENTRIES] = {};
  // Where each present entry's revolutions keep their flux, and how many
  // 16-bit words they are: entry * revolutions + revolution.
  std::vector<std::uint64_t> fluxStarts;
  std::vector<std::uint32_t> fluxWords;
};

// The header and track table of an SCP file, every track header and
// revolution checked to lie inside the file. False, with `reason` set, when
// they do not, or when the file's flux is of a kind this reader does not
// know.
[[nodiscard]] bool openScp(const ScpSource& source, ScpContainer& scp, std::string& reason);

// The intervals of revolution `revolution` of entry `entry`, in nanoseconds;
// `intervals` is replaced, and `words` holds the flux as the file has it.
// The entry must be present.
void revolutionFlux(const ScpContainer& scp, int entry, int revolution,
                    std::vector<std::uint32_t>& intervals, std::vector<unsigned char>& words);
