// The four disks the tool knows, and the byte that tells them apart.
#pragma once

enum class DiskKind { DiskA, DiskB, DiskC, UtilityVol1 };

struct DiskKindInfo {
  DiskKind kind;
  unsigned char identificationByte;
  const char* displayName;  // ASCII, as it starts the recognition message
};

// The kind whose identification byte is `byte`, or nullptr for any other byte.
const DiskKindInfo* findDiskKind(unsigned char byte);
