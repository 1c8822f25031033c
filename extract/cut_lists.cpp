#include "extract/cut_lists.h"

#include <cstdio>
#include <vector>

namespace {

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

constexpr bool fitsCutBuffer(const CutEntry* rows) {
  for (; rows->sector != 0; ++rows)
    if (rows->length < 0 || rows->length > MAX_CUT_BYTES - CUT_OFFSET) return false;
  return true;
}
static_assert(DRIVER_CUT.length <= MAX_CUT_BYTES - CUT_OFFSET, "DRIVER fits a cut buffer");
static_assert(fitsCutBuffer(DISK_A_CUTS) && fitsCutBuffer(DISK_B_CUTS) &&
                  fitsCutBuffer(DISK_C_CUTS) && fitsCutBuffer(UTILITY_VOL1_CUTS),
              "every cut fits a cut buffer");

const KindCuts* findCuts(DiskKind kind) {
  for (const KindCuts& cuts : KIND_CUTS)
    if (cuts.kind == kind) return &cuts;
  return nullptr;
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
