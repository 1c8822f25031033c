// Reading an SCP flux image into the sector model: every revolution of every
// track decoded, the revolutions' copies of each sector combined into one.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/scp/scp_container.h"
#include "formats/sector_disk.h"

// A record that no revolution read with good CRCs and the byte vote of the
// revolutions made good: its track (cylinder * 2 + head) and its place in
// the track's records.
struct VotedRecord {
  int track = 0;
  int record = 0;
};

// The disk an SCP file holds, its label ("SCP, 3 revolutions") and, when
// `voted` is given, the records a vote made good, in track order. A dump
// made at 96 tracks per inch of a 48-TPI disk (the IDs of every other
// cylinder name half its number, the rest none of their own) reads as the
// disk. False, with `reason` set, when the file is no SCP file this reader
// can read.
[[nodiscard]] bool readScp(const unsigned char* data, std::size_t size, SectorDisk& disk,
                           std::string& label, std::string& reason,
                           std::vector<VotedRecord>* voted = nullptr, int* revolutions = nullptr);

// The same, read from `source` a revolution at a time.
[[nodiscard]] bool readScp(const ScpSource& source, SectorDisk& disk, std::string& label,
                           std::string& reason, std::vector<VotedRecord>* voted = nullptr,
                           int* revolutions = nullptr);
