// d88cut's one loop: every image of the open file, in file order.
#pragma once

#include "d88/d88_reader.h"
#include "extract/cut_output.h"

// Recognises image `index`, and when it is one of the four disks says so
// and cuts its files, reading into `buffer` (STAGING_BUFFER_SIZE bytes).
// Returns false when any of its files was not cut whole from sectors read
// normally, or could not be written.
bool cutImage(D88Reader& reader, int index, CutOutput& output, unsigned char* buffer);

// d88cut's whole run over an opened reader: cutImage for each image of its
// file, every read into `buffer`. Returns the exit status: 0 when every file
// of every recognised disk was cut whole from sectors read normally, 1
// otherwise.
int cutAllImages(D88Reader& reader, CutOutput& output, unsigned char* buffer);
