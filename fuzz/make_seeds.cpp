// Writes the fuzzers' seed corpus: the four disks, cut down to the tracks
// their files use, and broken variants of them.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "d88/d88_reader.h"
#include "d88_writer.h"
#include "flux_builder.h"
#include "formats/hfe/hfe_writer.h"
#include "formats/imd/imd_writer.h"
#include "formats/sector_disk.h"

using namespace d88test;

namespace {

// Only the tracks that recognition and the cut lists read, to keep seeds small.
ImageLayout trimmedDisk(unsigned char id) {
  ImageLayout disk = standardDisk(id);
  const std::vector<int> used = {0, 1, 2, 3, 4, 41, 43, 45, 52, 53, 57, 58, 63};
  ImageLayout trimmed;
  trimmed.name = std::string("SEED ") + static_cast<char>(id);
  for (const int track : used) trimmed.tracks[track] = disk.tracks[track];
  return trimmed;
}

// A small Disk B of the tracks that the identification and MUS201 to
// MUS211 use, for the merge fuzzer.
ImageLayout smallDiskB() {
  ImageLayout disk = standardDisk('B');
  ImageLayout small;
  for (const int track : {0, 52, 53}) small.tracks[track] = disk.tracks[track];
  return small;
}

// The merge fuzzer's input: the dump count, the lengths of the first two
// dumps, then the dumps.
Bytes mergeInput(const std::vector<Bytes>& dumps) {
  Bytes input(9, 0);
  input[0] = static_cast<unsigned char>(dumps.size() - 2);
  for (std::size_t k = 0; k < 2 && k < dumps.size(); ++k)
    for (int i = 0; i < 4; ++i)
      input[1 + 4 * k + static_cast<std::size_t>(i)] =
          static_cast<unsigned char>(dumps[k].size() >> (8 * i));
  for (const Bytes& dump : dumps) input.insert(input.end(), dump.begin(), dump.end());
  return input;
}

// One cylinder as HFE: head 0 MFM with a read error and a deleted mark,
// head 1 FM; `version3` gives it the other signature, which it also fits.
Bytes hfeSeed(bool version3) {
  ImageLayout disk;
  const ImageLayout standard = standardDisk('A');
  disk.tracks[0] = standard.tracks.at(0);
  disk.tracks[0].sectors[3].status = 0xB0;
  disk.tracks[0].sectors[5].deleted = 0x10;
  disk.tracks[0].sectors[5].status = 0x10;
  disk.tracks[1] = standard.tracks.at(1);
  for (SectorLayout& sector : disk.tracks[1].sectors) {
    sector.n = 0;
    sector.data.resize(128);
    sector.density = 0x40;
  }
  const Bytes image = buildImage(disk);
  D88Reader reader;
  reader.openMemory(image.data(), image.size());
  SectorDisk sectors;
  if (reader.selectImage(0)) readSectorDisk(reader, sectors);
  Bytes hfe;
  std::string reason;
  if (!writeHfe(sectors, {}, Language::English, hfe, reason)) return {};
  if (version3) std::copy_n("HXCHFEV3", 8, hfe.begin());
  return hfe;
}

Bytes truncated(Bytes bytes, std::size_t length) {
  bytes.resize(std::min(bytes.size(), length));
  return bytes;
}

// The image as an IMD file, for the IMD reader's fuzzer.
Bytes imdOf(const ImageLayout& layout) {
  const Bytes image = buildImage(layout);
  D88Reader reader;
  reader.openMemory(image.data(), image.size());
  SectorDisk disk;
  if (reader.selectImage(0)) readSectorDisk(reader, disk);
  Bytes imd;
  std::string reason;
  if (!writeImd(disk, "seed", std::tm{}, Language::English, imd, reason)) imd.clear();
  return imd;
}

// An SCP file of short tracks of two small sectors each, two revolutions,
// the second spun and jittered otherwise; small enough for the fuzzers.
Bytes scpSeed(int tracks, int density) {
  std::vector<ScpTrackFlux> flux;
  for (int track = 0; track < tracks; ++track) {
    std::vector<StoredSector> records;
    for (int r = 1; r <= 2; ++r)
      records.push_back(makeRecord(track / 2, track % 2, r, 0, 2, {density, 0, 0},
                                   sectorPattern(track, r, 1, 128)));
    // An FM byte takes twice the cells of an MFM one.
    const int cells = density == 0x40 ? 24000 : 12000;
    flux.push_back({track,
                    {trackFlux(records, cells, 2000.0, {1.0, 0.05, 1}),
                     trackFlux(records, cells, 2000.0, {1.03, 0.1, 2})}});
  }
  return scpFile(flux);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
    return 1;
  }
  const std::string dir = argv[1];
  std::vector<std::pair<std::string, Bytes>> seeds;
  for (const unsigned char id : {'A', 'B', 'C', 'U'})
    seeds.emplace_back(std::string("disk_") + static_cast<char>(id), buildImage(trimmedDisk(id)));
  seeds.emplace_back("all_four", buildFile({trimmedDisk('U'), trimmedDisk('B'), trimmedDisk('C'),
                                            trimmedDisk('A')}));

  const Bytes c = buildImage(trimmedDisk('C'));
  for (const std::size_t at :
       {std::size_t{20}, std::size_t{100}, std::size_t{700}, std::size_t{688 + 272 * 15 + 20}})
    seeds.emplace_back("truncated_" + std::to_string(at), truncated(c, at));

  const std::vector<std::pair<std::string, std::function<void(ImageLayout&)>>> breakages = {
      {"size_zero", [](ImageLayout& d) { d.diskSize = 0; }},
      {"size_huge", [](ImageLayout& d) { d.diskSize = 0xFFFFFFFFu; }},
      {"track_offset_one", [](ImageLayout& d) { d.trackOffsets[4] = 1; }},
      {"track_offset_huge", [](ImageLayout& d) { d.trackOffsets[0] = 0x80000000u; }},
      {"count_zero", [](ImageLayout& d) { d.tracks[4].sectors[0].count = 0; }},
      {"count_max",
       [](ImageLayout& d) {
         for (auto& s : d.tracks[52].sectors) s.count = 65535;
       }},
      {"data_size_wrong", [](ImageLayout& d) { d.tracks[52].sectors[3].dataSize = 4000; }},
      {"no_data", [](ImageLayout& d) { d.tracks[0].sectors[15].data.clear(); }},
      {"next_head_missing", [](ImageLayout& d) { d.tracks.erase(53); }},
      {"read_errors",
       [](ImageLayout& d) {
         d.writeProtect = 0x10;
         d.tracks[4].sectors[1].status = 0xB0;
         d.tracks[4].sectors[2].status = 0x10;
         d.tracks[4].sectors[2].deleted = 0x10;
         d.tracks[4].sectors[3].density = 0x40;
         d.tracks[4].sectors.push_back(d.tracks[4].sectors[1]);
         d.tracks[4].sectors.back().status = 0xE0;
       }},
  };
  for (const auto& [name, breakIt] : breakages) {
    ImageLayout disk = trimmedDisk(name == "next_head_missing" ? 'B' : 'C');
    breakIt(disk);
    seeds.emplace_back(name, buildImage(disk));
  }

  ImageLayout one = smallDiskB();
  ImageLayout two = smallDiskB();
  ImageLayout three = smallDiskB();
  findSector(one, 52, 2)->status = 0xB0;
  findSector(one, 53, 5)->r = 17;
  findSector(two, 52, 9)->data.resize(100);
  findSector(three, 53, 7)->data[9] ^= 0xFF;
  three.tracks[52].sectors.push_back(*findSector(three, 52, 3));  // a second record of R 3
  three.tracks.erase(0);
  seeds.emplace_back("merge_three",
                     mergeInput({buildImage(one), buildImage(two), buildImage(three)}));
  seeds.emplace_back("merge_two_files",
                     mergeInput({buildFile({one, three}), buildFile({two, smallDiskB()})}));

  // Tracks and images that all walk one chain, long enough to be indexed
  // and short enough for the fuzzers' inputs.
  seeds.emplace_back("chain_images", chainFile(8, 3000));
  seeds.emplace_back("chain_one_image", chainFile(1, 3500));
  ImageLayout marked = trimmedDisk('A');
  for (auto& sector : marked.tracks[1].sectors) sector.density = 0x40;
  marked.tracks[2].sectors[3].status = 0xB0;
  marked.tracks[2].sectors[4].deleted = 0x10;
  marked.tracks[2].sectors[5].data.clear();
  marked.tracks[3].sectors[0].c = 0x50;
  marked.tracks[3].sectors[1].h = 0;
  marked.tracks[4].sectors[2].data.assign(256, 0xE5);
  seeds.emplace_back("imd_marked", imdOf(marked));
  ImageLayout small;
  small.tracks[0] = marked.tracks[2];
  small.tracks[3] = marked.tracks[3];
  seeds.emplace_back("imd_small", imdOf(small));
  seeds.emplace_back("scp_mfm", scpSeed(2, 0x00));
  seeds.emplace_back("scp_fm", scpSeed(1, 0x40));
  seeds.emplace_back("hfe_v1", hfeSeed(false));
  seeds.emplace_back("hfe_v3", hfeSeed(true));
  for (const auto& [name, bytes] : seeds)
    if (!writeFile(dir + "/" + name + ".d88", bytes)) {
      std::fprintf(stderr, "%s: cannot write %s/%s.d88\n", argv[0], dir.c_str(), name.c_str());
      return 1;
    }
  return 0;
}
