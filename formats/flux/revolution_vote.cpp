#include "formats/flux/revolution_vote.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <map>
#include <tuple>

#include "formats/codec/crc16.h"

namespace {

// The decoder reads a larger size code's data field as this one's.
constexpr int LONGEST_SIZE_CODE = 8;

// A sector as the revolutions know it: its ID, encoding and which of the
// sectors with that ID in a revolution it is.
using SectorKey = std::tuple<int, int, int, int, bool, int>;

struct Copies {
  std::vector<const DecodedSector*> reads;  // in revolution order
};

// Every sector of the revolutions with its reads, in track order.
std::list<Copies> gather(const std::vector<std::vector<DecodedSector>>& revolutions) {
  std::list<Copies> sectors;
  std::map<SectorKey, std::list<Copies>::iterator> places;
  for (const std::vector<DecodedSector>& revolution : revolutions) {
    auto next = sectors.begin();  // where a sector new in this revolution goes
    std::map<SectorKey, int> occurrences;
    for (const DecodedSector& sector : revolution) {
      if (!sector.idCrcGood) continue;
      SectorKey id{sector.c, sector.h, sector.r, sector.n, sector.fm, 0};
      const SectorKey key{sector.c, sector.h, sector.r, sector.n, sector.fm, occurrences[id]++};
      auto place = places.find(key);
      if (place == places.end()) place = places.emplace(key, sectors.insert(next, Copies{})).first;
      place->second->reads.push_back(&sector);
      next = std::next(place->second);
    }
  }
  return sectors;
}

// The byte most of `reads` hold at `position`; of bytes held as often, the
// one that was first to be.
unsigned char votedByte(const std::vector<const DecodedSector*>& reads, std::size_t position,
                        std::array<unsigned, 256>& votes) {
  unsigned best = 0;
  unsigned char byte = 0;
  for (const DecodedSector* read : reads) {
    if (position >= read->data.size()) continue;
    const unsigned char value = read->data[position];
    if (++votes[value] > best) {
      best = votes[value];
      byte = value;
    }
  }
  for (const DecodedSector* read : reads)
    if (position < read->data.size()) votes[read->data[position]] = 0;
  return byte;
}

std::uint16_t dataCrc(const DecodedSector& sector) {
  const unsigned char mark = sector.deleted ? 0xF8 : 0xFB;
  const unsigned char prefix[] = {0xA1, 0xA1, 0xA1, mark};
  const std::uint16_t crc = sector.fm ? crc16(prefix + 3, 1) : crc16(prefix, 4);
  return crc16(sector.data.data(), sector.data.size(), crc);
}

// The vote of the reads with data; good when its CRC is one a revolution read.
CombinedSector vote(const std::vector<const DecodedSector*>& reads) {
  std::vector<const DecodedSector*> withData;
  for (const DecodedSector* read : reads)
    if (read->hasData) withData.push_back(read);
  if (withData.empty()) return {*reads.front(), false};
  CombinedSector voted{*withData.front(), false};
  std::size_t length = 0;
  for (const DecodedSector* read : withData) length = std::max(length, read->data.size());
  voted.sector.data.resize(length);
  std::array<unsigned, 256> votes{};
  for (std::size_t position = 0; position < length; ++position)
    voted.sector.data[position] = votedByte(withData, position, votes);
  const std::size_t whole = static_cast<std::size_t>(128)
                            << std::clamp(voted.sector.n, 0, LONGEST_SIZE_CODE);
  if (length == whole) {
    const std::uint16_t crc = dataCrc(voted.sector);
    for (const DecodedSector* read : withData)
      if (read->data.size() == whole && read->dataCrc == crc) voted.voted = true;
  }
  voted.sector.dataCrcGood = voted.voted;
  return voted;
}

}  // namespace

std::vector<CombinedSector> combineRevolutions(
    const std::vector<std::vector<DecodedSector>>& revolutions) {
  std::vector<CombinedSector> combined;
  for (const Copies& copies : gather(revolutions)) {
    const DecodedSector* good = nullptr;
    for (const DecodedSector* read : copies.reads)
      if (good == nullptr && read->hasData && read->dataCrcGood) good = read;
    combined.push_back(good != nullptr ? CombinedSector{*good, false} : vote(copies.reads));
  }
  return combined;
}
