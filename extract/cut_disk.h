// Cutting a recognised disk's files: the writing half of a cut, with the
// cut line, warnings and errors that go with it.
#pragma once

#include "d88/d88_reader.h"
#include "extract/cut_lists.h"
#include "extract/cut_output.h"
#include "extract/disk_kinds.h"

// Reads one file's run with readOutcome into `buffer` (MAX_CUT_BYTES bytes) and
// writes the file through `output`, with its cut line and any warning or
// error. Returns true when the file was cut whole from sectors read normally
// and written.
bool cutFile(D88Reader& reader, const NamedCut& cut, CutOutput& output, unsigned char* buffer);

// Cuts every file of `kind`'s list from the selected image. Returns false
// when any file was not cut, damaged, cut from read errors or not written.
bool cutDisk(D88Reader& reader, DiskKind kind, CutOutput& output, unsigned char* buffer);
