/*
 * Opens an SCP flux file and hands out its flux one revolution at a time. openScp reads the fixed
 * header and checks each present track through readTrackHeader, which notes where every revolution
 * starts and how many words it has. revolutionFlux later relies on those notes and reads the flux
 * itself, so it needs a container that openScp has accepted. All reading goes through the source's
 * readAt, be it memory or something else.
 */
#include "formats/scp/scp_container.h"

#include <algorithm>
#include <cstring>

#include "catalog/catalog.h"

namespace {

std::uint32_t le32(const unsigned char* bytes) {
  // Each byte is widened before its shift, as a byte of 0x80 or more moved up 24 places would not
  // fit a signed int.
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The longest interval kept: far beyond any flux of a track, and short
// enough that its nanoseconds fit 32 bits.
constexpr std::uint64_t LONGEST_INTERVAL_NS = 1000000000;

// Where revolution `revolution` of entry `entry` is noted.
std::size_t placeOf(const ScpContainer& scp, int entry, int revolution) {
  // With 5 revolutions, revolution 2 of entry 3 is at 3 * 5 + 2 = 17.
  return static_cast<std::size_t>(entry) * static_cast<std::size_t>(scp.revolutions) +
         static_cast<std::size_t>(revolution);
}

// Reads the track header of `entry` and checks it and its revolutions,
// noting where each revolution's flux lies.
bool readTrackHeader(ScpContainer& scp, int entry, std::uint64_t& fluxBytes, std::string& reason) {
  const std::uint64_t track = scp.trackOffsets[entry];
  const std::size_t headerSize =
      SCP_TRACK_HEADER_SIZE + SCP_REVOLUTION_ENTRY_SIZE * static_cast<std::size_t>(scp.revolutions);
  std::vector<unsigned char> header(headerSize);
  // The order matters: the subtraction is reached only when the offset is within the size, so it
  // cannot wrap below zero.
  if (track < SCP_HEADER_SIZE || track > scp.source.size || scp.source.size - track < headerSize ||
      scp.source.readAt(track, header.data(), headerSize) != headerSize ||
      std::memcmp(header.data(), "TRK", 3) != 0) {
    reason = catalogMessage("an SCP track header is damaged or outside the file");
    return false;
  }
  for (int revolution = 0; revolution < scp.revolutions; ++revolution) {
    const unsigned char* place = header.data() + SCP_TRACK_HEADER_SIZE +
                                 SCP_REVOLUTION_ENTRY_SIZE * static_cast<std::size_t>(revolution);
    const std::uint32_t count = le32(place + 4);
    // The offset counts from the track header, and the 64-bit sum cannot wrap as a 32-bit one
    // could.
    const std::uint64_t start = track + le32(place + 8);
    // Halving the room left, rather than doubling `count`, keeps the test clear of 32-bit
    // overflow.
    if (start > scp.source.size || (scp.source.size - start) / 2 < count) {
      reason = catalogMessage("an SCP revolution's flux lies outside the file");
      return false;
    }
    const std::size_t at = placeOf(scp, entry, revolution);
    scp.fluxStarts[at] = start;
    scp.fluxWords[at] = count;
    fluxBytes += 2 * static_cast<std::uint64_t>(count);
  }
  return true;
}

}  // namespace

bool isScp(const unsigned char* data, std::size_t size) {
  return size >= 3 && std::memcmp(data, "SCP", 3) == 0;
}

ScpSource memorySource(const unsigned char* data, std::size_t size) {
  return {size, [data, size](std::uint64_t offset, unsigned char* out, std::size_t length) {
            // Must precede the subtraction below, which would wrap for an offset past the end. A
            // read that starts inside but runs over the end is cut short.
            if (offset >= size) return std::size_t{0};
            const std::size_t count = std::min(length, size - static_cast<std::size_t>(offset));
            std::memcpy(out, data + offset, count);
            return count;
          }};
}

bool openScp(const ScpSource& source, ScpContainer& scp, std::string& reason) {
  unsigned char data[SCP_HEADER_SIZE];
  // When nothing is read, `data` stays unset; isScp tests the length before it looks at the bytes.
  const std::size_t got = source.size < 3 ? 0 : source.readAt(0, data, sizeof data);
  if (!isScp(data, got) || got < SCP_HEADER_SIZE) {
    reason = catalogMessage("the SCP header is cut short");
    return false;
  }
  const int cellWidth = data[SCP_CELL_WIDTH_OFFSET];
  // A width of 0 is taken to mean 16 bits.
  if (cellWidth != 0 && cellWidth != 16) {
    reason = catalogMessage("SCP flux of other than 16 bits is not supported");
    return false;
  }
  scp.source = source;
  scp.revolutions = data[SCP_REVOLUTIONS_OFFSET];
  // A resolution of 0 gives 25 ns and 3 gives 100 ns; the largest, 255, gives 6,400 ns.
  scp.tickNs = 25 * (data[SCP_RESOLUTION_OFFSET] + 1U);
  if (scp.revolutions == 0) {
    reason = catalogMessage("the SCP file holds no revolution");
    return false;
  }
  // The place just past the last entry is the number of slots, 168 * 5 = 840 for 5 revolutions.
  // Both lists need their full size before readTrackHeader writes into them.
  scp.fluxStarts.assign(placeOf(scp, SCP_TRACK_ENTRIES, 0), 0);
  scp.fluxWords.assign(scp.fluxStarts.size(), 0);
  std::uint64_t fluxBytes = 0;
  for (int entry = 0; entry < SCP_TRACK_ENTRIES; ++entry) {
    scp.trackOffsets[entry] =
        le32(data + SCP_TRACK_TABLE_OFFSET + 4 * static_cast<std::size_t>(entry));
    if (scp.trackOffsets[entry] != 0 && !readTrackHeader(scp, entry, fluxBytes, reason))
      return false;
  }
  // Flux that two revolutions share would let a small file stand for any
  // amount of it; a file that writes each once holds all of it.
  if (fluxBytes > source.size) {
    reason = catalogMessage("the SCP revolutions claim more flux than the file holds");
    return false;
  }
  return true;
}

void revolutionFlux(const ScpContainer& scp, int entry, int revolution,
                    std::vector<std::uint32_t>& intervals, std::vector<unsigned char>& words) {
  const std::size_t at = placeOf(scp, entry, revolution);
  words.resize(2 * static_cast<std::size_t>(scp.fluxWords[at]));
  // Keeps what was really read, rounded down to whole words, so a short read yields fewer
  // intervals and no made-up ones.
  words.resize(scp.source.readAt(scp.fluxStarts[at], words.data(), words.size()) / 2 * 2);
  const std::size_t count = words.size() / 2;
  intervals.resize(count);
  const unsigned char* word = words.data();
  std::uint32_t* out = intervals.data();
  const std::uint64_t tickNs = scp.tickNs;
  std::uint64_t carried = 0;
  for (std::size_t i = 0; i < count; ++i, word += 2) {
    // At 25 ns a tick, the words 0 and 100 make one interval of 65,636 ticks, or 1,640,900 ns.
    const std::uint64_t ticks = static_cast<unsigned>(word[0]) << 8 | word[1];
    // A 0 is no interval: it adds 65,536 ticks to the next.
    *out = static_cast<std::uint32_t>(std::min((carried + ticks) * tickNs, LONGEST_INTERVAL_NS));
    // A 0 leaves `out` in place, so the next word overwrites what was just stored. `out` therefore
    // never gets ahead of `i`, and ticks carried past the last word are dropped.
    out += ticks != 0 ? 1 : 0;
    carried = ticks != 0 ? 0 : carried + 65536;
  }
  intervals.resize(static_cast<std::size_t>(out - intervals.data()));
}
