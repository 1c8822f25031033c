// Telling which of the four disks an image is, from one byte of one sector.
#pragma once

#include "d88/d88_reader.h"
#include "extract/disk_kinds.h"

// The identification sector: its first data byte names the disk.
inline constexpr int ID_TRACK = 0;
inline constexpr int ID_C = 0;
inline constexpr int ID_H = 0;
inline constexpr int ID_R = 16;
inline constexpr int ID_N = 1;
inline constexpr int ID_READ_LENGTH = 256;

// Every disk of the set has 16 sectors a track, numbered from 1.
inline constexpr int FIRST_SECTOR = 1;
inline constexpr int LAST_SECTOR = 16;

struct Identification {
  int bytesRead;             // 0 when the identification sector could not be read
  unsigned char byte;        // its first byte, when bytesRead > 0
  const DiskKindInfo* kind;  // nullptr when the image is none of the four
  bool selected;             // false when the image's header could not be read
};

// Selects image `index`, sets the sector range to 1 ... 16 and reads the
// identification sector into `buffer`, which takes ID_READ_LENGTH bytes. An
// image that cannot be selected reads nothing and is none of the four.
Identification identifyImage(D88Reader& reader, int index, unsigned char* buffer);
