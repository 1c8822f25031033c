/*
 * Maps an identification byte to its disk through one constant table, so the pointer handed out
 * stays valid for the whole run.
 */
#include "extract/disk_kinds.h"

namespace {

constexpr DiskKindInfo DISK_KINDS[] = {
    {DiskKind::DiskA, 'A', "Disk A"},
    {DiskKind::DiskB, 'B', "Disk B"},
    {DiskKind::DiskC, 'C', "Disk C"},
    {DiskKind::UtilityVol1, 'U', "Utility Vol.1"},
};

}  // namespace

const DiskKindInfo* findDiskKind(unsigned char byte) {
  for (const DiskKindInfo& info : DISK_KINDS)
    if (info.identificationByte == byte) return &info;
  return nullptr;
}
