#include "extract/cut_lists.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "extract/console_texts.h"
#include "extract/output_file.h"
#include "extract/staging_buffer.h"

namespace {

// Every cut reads into the staging buffer from its start.
constexpr int CUT_OFFSET = 0;

constexpr const char* DRIVER_NAME = "DRIVER";
constexpr CutEntry DRIVER_CUT = {1, 1, 4096};  // the whole of track 1 (C 0, H 1)

// {track, first sector, length}, one row per file, numbered from 0.
constexpr CutEntry DISK_A_CUTS[] = {
    {4, 1, 256},     // MUS100
    {43, 11, 1280},  // MUS101
    {45, 8, 768},    // MUS102
    {57, 3, 512},    // MUS103
    {57, 5, 1792},   // MUS104
    {57, 12, 1280},  // MUS105
    {0, 0, 0},
};

constexpr CutEntry DISK_B_CUTS[] = {
    {2, 1, 768},     // MUS200
    {52, 1, 768},    // MUS201
    {52, 4, 1024},   // MUS202
    {52, 8, 1280},   // MUS203
    {52, 13, 512},   // MUS204
    {52, 15, 768},   // MUS205: runs on to sector 1 of track 53 (C 26, H 1)
    {41, 4, 1280},   // MUS206
    {63, 7, 1792},   // MUS207
    {53, 2, 512},    // MUS208
    {53, 4, 768},    // MUS209
    {53, 7, 1280},   // MUS210
    {53, 12, 1024},  // MUS211
    {0, 0, 0},
};

constexpr CutEntry DISK_C_CUTS[] = {
    {4, 1, 1024},  // MUS300
    {0, 0, 0},
};

constexpr CutEntry UTILITY_VOL1_CUTS[] = {
    {2, 1, 768},  // MUS400
    {4, 1, 768},  // MUS401
    {0, 0, 0},
};

struct KindCuts {
  DiskKind kind;
  bool hasDriver;
  const char* nameFormat;  // a %02d counter numbers the rows from 0
  const CutEntry* rows;
};

constexpr KindCuts KIND_CUTS[] = {
    {DiskKind::DiskA, true, "MUS1%02d", DISK_A_CUTS},
    {DiskKind::DiskB, false, "MUS2%02d", DISK_B_CUTS},
    {DiskKind::DiskC, false, "MUS3%02d", DISK_C_CUTS},
    {DiskKind::UtilityVol1, false, "MUS4%02d", UTILITY_VOL1_CUTS},
};

constexpr bool fitsStagingBuffer(const CutEntry* rows) {
  for (; rows->sector != 0; ++rows)
    if (rows->length < 0 || rows->length > STAGING_BUFFER_SIZE - CUT_OFFSET) return false;
  return true;
}
static_assert(DRIVER_CUT.length <= STAGING_BUFFER_SIZE - CUT_OFFSET, "DRIVER fits the buffer");
static_assert(fitsStagingBuffer(DISK_A_CUTS) && fitsStagingBuffer(DISK_B_CUTS) &&
                  fitsStagingBuffer(DISK_C_CUTS) && fitsStagingBuffer(UTILITY_VOL1_CUTS),
              "every cut fits the staging buffer");

const KindCuts* findCuts(DiskKind kind) {
  for (const KindCuts& cuts : KIND_CUTS)
    if (cuts.kind == kind) return &cuts;
  return nullptr;
}

// Prints the cut line and writes the file from the staging buffer, once
// readCut delivered `got` bytes of its run.
CutResult writeCut(const NamedCut& cut, int got) {
  const char* name = cut.name;
  const int length = cut.entry.length;
  CutResult result = judgeCut(cut.entry, got);
  if (result == CutResult::NothingRead) return result;

  std::printf(CUTTING_TEXT, name);
  // Standard error follows standard output in a shared log only if what was
  // printed before it has left the buffer.
  if (result == CutResult::Damaged) {
    std::fflush(stdout);
    std::fprintf(stderr, DAMAGED_CUT_TEXT, name, got, length);
  }
  std::string reason;
  if (!replaceFile(name, stagingBuffer + CUT_OFFSET, static_cast<std::size_t>(length), reason)) {
    std::fflush(stdout);
    std::fprintf(stderr, WRITE_FAILED_TEXT, name, reason.c_str());
    result = CutResult::WriteFailed;
  }
  return result;
}

}  // namespace

std::vector<NamedCut> cutList(DiskKind kind) {
  std::vector<NamedCut> list;
  const KindCuts* cuts = findCuts(kind);
  if (cuts == nullptr) return list;
  if (cuts->hasDriver) {
    list.push_back({{}, DRIVER_CUT});
    std::snprintf(list.back().name, sizeof list.back().name, "%s", DRIVER_NAME);
  }
  for (int k = 0; cuts->rows[k].sector != 0; ++k) {
    list.push_back({{}, cuts->rows[k]});
    std::snprintf(list.back().name, sizeof list.back().name, cuts->nameFormat, k);
  }
  return list;
}

CutResult judgeCut(const CutEntry& entry, int got) {
  if (got == 0) return CutResult::NothingRead;
  return got < CUT_OFFSET + entry.length ? CutResult::Damaged : CutResult::Cut;
}

int readCut(D88Reader& reader, const CutEntry& entry, std::vector<SectorFlags>* chunkFlags) {
  // Cleared first, so that no byte of an earlier read can end up in a file.
  const int total = CUT_OFFSET + entry.length;
  std::memset(stagingBuffer, 0, static_cast<std::size_t>(total));
  return reader.readSectors(entry.track, entry.track / 2, entry.track % 2, entry.sector,
                            CUT_SIZE_CODE, stagingBuffer, total, chunkFlags);
}

CutResult cutFile(D88Reader& reader, const NamedCut& cut) {
  return writeCut(cut, readCut(reader, cut.entry));
}

bool cutDisk(D88Reader& reader, DiskKind kind) {
  bool clean = true;
  for (const NamedCut& cut : cutList(kind)) {
    const CutResult result = cutFile(reader, cut);
    clean = (result == CutResult::Cut || result == CutResult::NothingRead) && clean;
  }
  return clean;
}
