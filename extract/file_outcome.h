// What becomes of each file of a recognised disk when d88cut cuts it, found
// by the very cut list and read that d88cut uses. d88cut's warnings and
// status, every report and d88merge's status ask this one outcome.
#pragma once

#include <string>
#include <vector>

#include "catalog/language.h"
#include "d88/d88_reader.h"
#include "extract/cut_lists.h"
#include "extract/disk_kinds.h"

enum class FileState {
  Complete,  // its run read the whole file
  Damaged,   // its run stopped early: cut with zeros after the sectors read
             // (and a short last sector's stored bytes)
  NotCut,    // its first sector is missing: no file
};

struct FileOutcome {
  NamedCut cut;  // its name, where it starts and its length
  FileState state;
  int readable;    // the bytes its run read: the length when complete, 0 when not cut
  int sectors;     // the sectors its run read in full
  int readErrors;  // how many of those carry a read error

  // Cut whole from sectors read normally.
  bool whole() const { return state == FileState::Complete && readErrors == 0; }
};

// Reads the file's run of sectors as d88cut does: clears `buffer`, which
// takes MAX_CUT_BYTES bytes, reads the run into it from CUT_OFFSET, and
// tells what the read gave.
FileOutcome readOutcome(D88Reader& reader, const NamedCut& cut, unsigned char* buffer);

// The outcome of each file of `kind`'s cut list, in cut order, from the
// image that identifyImage selected.
std::vector<FileOutcome> readOutcomes(D88Reader& reader, DiskKind kind);

// Whether every one of `files` is whole; true when there are none.
bool allWhole(const std::vector<FileOutcome>& files);

// How d88cut's warning and d88info's file line word a file's read errors:
// "read error in 1 of 5 sectors", "read errors in 2 of 2 sectors". d88cut's
// are always English.
std::string readErrorWords(const FileOutcome& file, Language language);
